/*
 * Holds the base schema as one SQL text, which open_database runs before the migrations. Because
 * its statements skip a table or index that already exists, an edited column here reaches only
 * databases created afterwards; existing files need a migration for the same change. The two must
 * not both add a column: birthday is left out of persons here because migration 002 adds it, and
 * with it in both places that ALTER TABLE would fail on a new database.
 */
#include "core/database/schema.hpp"

namespace lumevrin::database {

// With foreign keys on, deleting a company clears parent_company_id and current_company_id where
// they point to it, and removes its project_companies and company_tags rows. Notes and attachments
// name their owner by entity_type and entity_id without a foreign key, so no cascade here removes
// them with it. Each link table's primary key refuses a duplicate pair and serves lookups by its
// first column; the extra index serves the second. The CHECKs accept NULL or a value in range
// (priority 5 passes, 6 is refused), and a person cannot be their own secondary source.
const char* const kSchemaSql = R"SQL(PRAGMA foreign_keys = ON;

CREATE TABLE IF NOT EXISTS companies (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    website TEXT,
    sector TEXT,
    size TEXT,
    number_of_employees INTEGER,
    description TEXT,
    priority INTEGER CHECK (priority IS NULL OR (priority BETWEEN 1 AND 5)),
    parent_company_id TEXT REFERENCES companies(id) ON DELETE SET NULL,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS idx_companies_name ON companies(name);
CREATE INDEX IF NOT EXISTS idx_companies_sector ON companies(sector);
CREATE INDEX IF NOT EXISTS idx_companies_size ON companies(size);
CREATE INDEX IF NOT EXISTS idx_companies_parent ON companies(parent_company_id);

CREATE TABLE IF NOT EXISTS persons (
    id TEXT PRIMARY KEY,
    first_name TEXT NOT NULL,
    last_name TEXT NOT NULL,
    department TEXT,
    role TEXT,
    mobile_phone TEXT,
    professional_email TEXT,
    other_emails TEXT,
    additional_information TEXT,
    circle_of_relation INTEGER CHECK (circle_of_relation IS NULL OR (circle_of_relation BETWEEN 1 AND 4)),
    current_company_id TEXT REFERENCES companies(id) ON DELETE SET NULL,
    primary_source_id TEXT REFERENCES persons(id) ON DELETE SET NULL,
    direct_manager_id TEXT REFERENCES persons(id) ON DELETE SET NULL,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS idx_persons_last_name ON persons(last_name);
CREATE INDEX IF NOT EXISTS idx_persons_company ON persons(current_company_id);
CREATE INDEX IF NOT EXISTS idx_persons_primary_src ON persons(primary_source_id);
CREATE INDEX IF NOT EXISTS idx_persons_direct_mgr ON persons(direct_manager_id);
CREATE INDEX IF NOT EXISTS idx_persons_circle ON persons(circle_of_relation);

CREATE TABLE IF NOT EXISTS person_secondary_sources (
    person_id TEXT NOT NULL REFERENCES persons(id) ON DELETE CASCADE,
    source_id TEXT NOT NULL REFERENCES persons(id) ON DELETE CASCADE,
    PRIMARY KEY (person_id, source_id),
    CHECK (person_id <> source_id)
);
CREATE INDEX IF NOT EXISTS idx_pss_source ON person_secondary_sources(source_id);

CREATE TABLE IF NOT EXISTS projects (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    description TEXT,
    status TEXT NOT NULL DEFAULT 'Active',
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS idx_projects_name ON projects(name);
CREATE INDEX IF NOT EXISTS idx_projects_status ON projects(status);

CREATE TABLE IF NOT EXISTS project_companies (
    project_id TEXT NOT NULL REFERENCES projects(id) ON DELETE CASCADE,
    company_id TEXT NOT NULL REFERENCES companies(id) ON DELETE CASCADE,
    PRIMARY KEY (project_id, company_id)
);
CREATE INDEX IF NOT EXISTS idx_pc_company ON project_companies(company_id);

CREATE TABLE IF NOT EXISTS actions (
    id TEXT PRIMARY KEY,
    title TEXT NOT NULL,
    status TEXT NOT NULL DEFAULT 'to do',
    preparation TEXT,
    conclusion TEXT,
    scheduled_date TEXT NOT NULL,
    completed_date TEXT,
    discussion_type TEXT,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS idx_actions_status ON actions(status);
CREATE INDEX IF NOT EXISTS idx_actions_scheduled ON actions(scheduled_date);

CREATE TABLE IF NOT EXISTS action_to_persons (
    action_id TEXT NOT NULL REFERENCES actions(id) ON DELETE CASCADE,
    person_id TEXT NOT NULL REFERENCES persons(id) ON DELETE CASCADE,
    PRIMARY KEY (action_id, person_id)
);
CREATE INDEX IF NOT EXISTS idx_atp_person ON action_to_persons(person_id);

CREATE TABLE IF NOT EXISTS settings (
    key TEXT PRIMARY KEY,
    value TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS tags (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL UNIQUE,
    color TEXT,
    created_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS idx_tags_name ON tags(name);

CREATE TABLE IF NOT EXISTS person_tags (
    person_id TEXT NOT NULL REFERENCES persons(id) ON DELETE CASCADE,
    tag_id TEXT NOT NULL REFERENCES tags(id) ON DELETE CASCADE,
    PRIMARY KEY (person_id, tag_id)
);
CREATE INDEX IF NOT EXISTS idx_person_tags_tag ON person_tags(tag_id);

CREATE TABLE IF NOT EXISTS company_tags (
    company_id TEXT NOT NULL REFERENCES companies(id) ON DELETE CASCADE,
    tag_id TEXT NOT NULL REFERENCES tags(id) ON DELETE CASCADE,
    PRIMARY KEY (company_id, tag_id)
);
CREATE INDEX IF NOT EXISTS idx_company_tags_tag ON company_tags(tag_id);

CREATE TABLE IF NOT EXISTS notes (
    id TEXT PRIMARY KEY,
    entity_type TEXT NOT NULL,
    entity_id TEXT NOT NULL,
    content TEXT NOT NULL DEFAULT '',
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS idx_notes_entity ON notes(entity_type, entity_id);

CREATE TABLE IF NOT EXISTS attachments (
    id TEXT PRIMARY KEY,
    entity_type TEXT NOT NULL,
    entity_id TEXT NOT NULL,
    file_name TEXT NOT NULL,
    stored_path TEXT NOT NULL,
    mime_type TEXT,
    size_bytes INTEGER,
    created_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS idx_attachments_entity ON attachments(entity_type, entity_id);
)SQL";

}  // namespace lumevrin::database
