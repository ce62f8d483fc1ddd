#pragma once

#include <string_view>

namespace lumevrin::database {

// The global search's index, for a database of any age: one contentless FTS5 table per kind
// with the trigram tokenizer (SQLite 3.34 and later, case folded), filled from the rows that
// exist and kept in step by triggers, and one covering index per kind in the search's order.
//
// The triggers use only SQLite's own functions, so any tool that writes the file keeps the
// index in step; a tool whose SQLite lacks FTS5 or its trigram tokenizer (before 3.34) can
// still read the file, but not write persons, companies, actions or projects. The tables store no text: every hit is read from its row and checked against
// the program's own rule, so a stale entry can cost time but never change an answer. The
// capital I with dot is stored as i, the first half of its lower case (see search_text.hpp).
// Each text ends with two U+0001 in the index, so that every character and every pair of
// characters of a text begins one of its trigrams: a query of one or two letters finds its
// rows through the trigrams that begin with them (the `_terms` tables list the trigrams).
// Rowids are stable: each of the four tables has an index, and VACUUM keeps the rowids of
// such tables.
inline constexpr std::string_view kSearchIndexSql = R"SQL(CREATE VIRTUAL TABLE persons_search USING fts5(full_name, role, department, professional_email, content='', columnsize=0, tokenize='trigram');
CREATE VIRTUAL TABLE persons_search_terms USING fts5vocab(persons_search, 'row');
CREATE TRIGGER persons_search_insert AFTER INSERT ON persons BEGIN
  INSERT INTO persons_search (rowid, full_name, role, department, professional_email) VALUES (new.rowid, replace(new.first_name || ' ' || new.last_name, 'İ', 'i') || char(1, 1), replace(new.role, 'İ', 'i') || char(1, 1), replace(new.department, 'İ', 'i') || char(1, 1), replace(new.professional_email, 'İ', 'i') || char(1, 1));
END;
CREATE TRIGGER persons_search_delete AFTER DELETE ON persons BEGIN
  INSERT INTO persons_search (persons_search, rowid, full_name, role, department, professional_email) VALUES ('delete', old.rowid, replace(old.first_name || ' ' || old.last_name, 'İ', 'i') || char(1, 1), replace(old.role, 'İ', 'i') || char(1, 1), replace(old.department, 'İ', 'i') || char(1, 1), replace(old.professional_email, 'İ', 'i') || char(1, 1));
END;
CREATE TRIGGER persons_search_update AFTER UPDATE ON persons
WHEN old.rowid IS NOT new.rowid OR old.first_name IS NOT new.first_name OR old.last_name IS NOT new.last_name OR old.role IS NOT new.role OR old.department IS NOT new.department OR old.professional_email IS NOT new.professional_email BEGIN
  INSERT INTO persons_search (persons_search, rowid, full_name, role, department, professional_email) VALUES ('delete', old.rowid, replace(old.first_name || ' ' || old.last_name, 'İ', 'i') || char(1, 1), replace(old.role, 'İ', 'i') || char(1, 1), replace(old.department, 'İ', 'i') || char(1, 1), replace(old.professional_email, 'İ', 'i') || char(1, 1));
  INSERT INTO persons_search (rowid, full_name, role, department, professional_email) VALUES (new.rowid, replace(new.first_name || ' ' || new.last_name, 'İ', 'i') || char(1, 1), replace(new.role, 'İ', 'i') || char(1, 1), replace(new.department, 'İ', 'i') || char(1, 1), replace(new.professional_email, 'İ', 'i') || char(1, 1));
END;
INSERT INTO persons_search (rowid, full_name, role, department, professional_email) SELECT rowid, replace(persons.first_name || ' ' || persons.last_name, 'İ', 'i') || char(1, 1), replace(persons.role, 'İ', 'i') || char(1, 1), replace(persons.department, 'İ', 'i') || char(1, 1), replace(persons.professional_email, 'İ', 'i') || char(1, 1) FROM persons;
CREATE INDEX persons_search_order ON persons (first_name || ' ' || last_name, id, first_name, last_name, role, department, professional_email);

CREATE VIRTUAL TABLE companies_search USING fts5(name, sector, content='', columnsize=0, tokenize='trigram');
CREATE VIRTUAL TABLE companies_search_terms USING fts5vocab(companies_search, 'row');
CREATE TRIGGER companies_search_insert AFTER INSERT ON companies BEGIN
  INSERT INTO companies_search (rowid, name, sector) VALUES (new.rowid, replace(new.name, 'İ', 'i') || char(1, 1), replace(new.sector, 'İ', 'i') || char(1, 1));
END;
CREATE TRIGGER companies_search_delete AFTER DELETE ON companies BEGIN
  INSERT INTO companies_search (companies_search, rowid, name, sector) VALUES ('delete', old.rowid, replace(old.name, 'İ', 'i') || char(1, 1), replace(old.sector, 'İ', 'i') || char(1, 1));
END;
CREATE TRIGGER companies_search_update AFTER UPDATE ON companies
WHEN old.rowid IS NOT new.rowid OR old.name IS NOT new.name OR old.sector IS NOT new.sector BEGIN
  INSERT INTO companies_search (companies_search, rowid, name, sector) VALUES ('delete', old.rowid, replace(old.name, 'İ', 'i') || char(1, 1), replace(old.sector, 'İ', 'i') || char(1, 1));
  INSERT INTO companies_search (rowid, name, sector) VALUES (new.rowid, replace(new.name, 'İ', 'i') || char(1, 1), replace(new.sector, 'İ', 'i') || char(1, 1));
END;
INSERT INTO companies_search (rowid, name, sector) SELECT rowid, replace(companies.name, 'İ', 'i') || char(1, 1), replace(companies.sector, 'İ', 'i') || char(1, 1) FROM companies;
CREATE INDEX companies_search_order ON companies (name, id, sector, size);

CREATE VIRTUAL TABLE actions_search USING fts5(title, status, content='', columnsize=0, tokenize='trigram');
CREATE VIRTUAL TABLE actions_search_terms USING fts5vocab(actions_search, 'row');
CREATE TRIGGER actions_search_insert AFTER INSERT ON actions BEGIN
  INSERT INTO actions_search (rowid, title, status) VALUES (new.rowid, replace(new.title, 'İ', 'i') || char(1, 1), replace(new.status, 'İ', 'i') || char(1, 1));
END;
CREATE TRIGGER actions_search_delete AFTER DELETE ON actions BEGIN
  INSERT INTO actions_search (actions_search, rowid, title, status) VALUES ('delete', old.rowid, replace(old.title, 'İ', 'i') || char(1, 1), replace(old.status, 'İ', 'i') || char(1, 1));
END;
CREATE TRIGGER actions_search_update AFTER UPDATE ON actions
WHEN old.rowid IS NOT new.rowid OR old.title IS NOT new.title OR old.status IS NOT new.status BEGIN
  INSERT INTO actions_search (actions_search, rowid, title, status) VALUES ('delete', old.rowid, replace(old.title, 'İ', 'i') || char(1, 1), replace(old.status, 'İ', 'i') || char(1, 1));
  INSERT INTO actions_search (rowid, title, status) VALUES (new.rowid, replace(new.title, 'İ', 'i') || char(1, 1), replace(new.status, 'İ', 'i') || char(1, 1));
END;
INSERT INTO actions_search (rowid, title, status) SELECT rowid, replace(actions.title, 'İ', 'i') || char(1, 1), replace(actions.status, 'İ', 'i') || char(1, 1) FROM actions;
CREATE INDEX actions_search_order ON actions (scheduled_date DESC, id, title, status);

CREATE VIRTUAL TABLE projects_search USING fts5(name, status, content='', columnsize=0, tokenize='trigram');
CREATE VIRTUAL TABLE projects_search_terms USING fts5vocab(projects_search, 'row');
CREATE TRIGGER projects_search_insert AFTER INSERT ON projects BEGIN
  INSERT INTO projects_search (rowid, name, status) VALUES (new.rowid, replace(new.name, 'İ', 'i') || char(1, 1), replace(new.status, 'İ', 'i') || char(1, 1));
END;
CREATE TRIGGER projects_search_delete AFTER DELETE ON projects BEGIN
  INSERT INTO projects_search (projects_search, rowid, name, status) VALUES ('delete', old.rowid, replace(old.name, 'İ', 'i') || char(1, 1), replace(old.status, 'İ', 'i') || char(1, 1));
END;
CREATE TRIGGER projects_search_update AFTER UPDATE ON projects
WHEN old.rowid IS NOT new.rowid OR old.name IS NOT new.name OR old.status IS NOT new.status BEGIN
  INSERT INTO projects_search (projects_search, rowid, name, status) VALUES ('delete', old.rowid, replace(old.name, 'İ', 'i') || char(1, 1), replace(old.status, 'İ', 'i') || char(1, 1));
  INSERT INTO projects_search (rowid, name, status) VALUES (new.rowid, replace(new.name, 'İ', 'i') || char(1, 1), replace(new.status, 'İ', 'i') || char(1, 1));
END;
INSERT INTO projects_search (rowid, name, status) SELECT rowid, replace(projects.name, 'İ', 'i') || char(1, 1), replace(projects.status, 'İ', 'i') || char(1, 1) FROM projects;
CREATE INDEX projects_search_order ON projects (name, id, status);
)SQL";

}  // namespace lumevrin::database
