import { Channel, invoke } from "./ipc";
import type {
  Action,
  ActionInput,
  ActivityPoint,
  Attachment,
  BackupInfo,
  Company,
  CompanyInput,
  CsvEntity,
  DashboardStats,
  DownloadEvent,
  LinkedInImportResult,
  Note,
  NoteInput,
  Person,
  PersonInput,
  Project,
  ProjectInput,
  SearchResult,
  Tag,
  TagIdMap,
  TagInput,
  UpdateStatus,
} from "./types";

const REMINDER_LEAD_TIME_KEY = "reminder_lead_time_hours";

/**
 * The one way the front end reaches the back end's commands. Every method
 * returns the command's promise unchanged: no catch, no retry, no time limit.
 */
export const apiClient = {
  listPersons: () => invoke<Person[]>("list_persons"),
  getPerson: (id: string) => invoke<Person | null>("get_person", { id }),
  createPerson: (input: PersonInput) => invoke<Person>("create_person", { input }),
  updatePerson: (id: string, input: PersonInput) => invoke<Person>("update_person", { id, input }),
  deletePerson: (id: string) => invoke<null>("delete_person", { id }),

  listCompanies: () => invoke<Company[]>("list_companies"),
  getCompany: (id: string) => invoke<Company | null>("get_company", { id }),
  createCompany: (input: CompanyInput) => invoke<Company>("create_company", { input }),
  updateCompany: (id: string, input: CompanyInput) =>
    invoke<Company>("update_company", { id, input }),
  deleteCompany: (id: string) => invoke<null>("delete_company", { id }),

  listActions: () => invoke<Action[]>("list_actions"),
  getAction: (id: string) => invoke<Action | null>("get_action", { id }),
  createAction: (input: ActionInput) => invoke<Action>("create_action", { input }),
  updateAction: (id: string, input: ActionInput) => invoke<Action>("update_action", { id, input }),
  deleteAction: (id: string) => invoke<null>("delete_action", { id }),

  listProjects: () => invoke<Project[]>("list_projects"),
  getProject: (id: string) => invoke<Project | null>("get_project", { id }),
  createProject: (input: ProjectInput) => invoke<Project>("create_project", { input }),
  updateProject: (id: string, input: ProjectInput) =>
    invoke<Project>("update_project", { id, input }),
  deleteProject: (id: string) => invoke<null>("delete_project", { id }),

  dashboardStats: () => invoke<DashboardStats>("dashboard_stats"),

  exportCsv: (entity: CsvEntity, path: string) => invoke<string>("export_csv", { entity, path }),
  exportJson: (path: string) => invoke<string>("export_json", { path }),
  importJson: (path: string, replace: boolean) => invoke<null>("import_json", { path, replace }),

  getSetting: (key: string) => invoke<string | null>("get_setting", { key }),
  setSetting: (key: string, value: string) => invoke<null>("set_setting", { key, value }),
  getDbPath: () => invoke<string>("get_db_path"),
  runBackupNow: () => invoke<string>("run_backup_now"),

  listTags: () => invoke<Tag[]>("list_tags"),
  createTag: (input: TagInput) => invoke<Tag>("create_tag", { input }),
  updateTag: (id: string, input: TagInput) => invoke<Tag>("update_tag", { id, input }),
  deleteTag: (id: string) => invoke<null>("delete_tag", { id }),
  getPersonTags: (personId: string) => invoke<Tag[]>("get_person_tags", { personId }),
  setPersonTags: (personId: string, tagIds: string[]) =>
    invoke<null>("set_person_tags", { personId, tagIds }),
  getCompanyTags: (companyId: string) => invoke<Tag[]>("get_company_tags", { companyId }),
  setCompanyTags: (companyId: string, tagIds: string[]) =>
    invoke<null>("set_company_tags", { companyId, tagIds }),
  getAllPersonTagIds: () => invoke<TagIdMap>("get_all_person_tag_ids"),
  getAllCompanyTagIds: () => invoke<TagIdMap>("get_all_company_tag_ids"),

  getNote: (entityType: string, entityId: string) =>
    invoke<Note | null>("get_note", { entityType, entityId }),
  upsertNote: (input: NoteInput) => invoke<Note>("upsert_note", { input }),
  deleteNote: (id: string) => invoke<null>("delete_note", { id }),

  // `days` is left out when not given so that the back end's default applies.
  getActivityData: (days?: number | null) =>
    invoke<ActivityPoint[]>("get_activity_data", days == null ? {} : { days }),

  globalSearch: (query: string) => invoke<SearchResult[]>("global_search", { query }),

  listAttachments: (entityType: string, entityId: string) =>
    invoke<Attachment[]>("list_attachments", { entityType, entityId }),
  addAttachment: (entityType: string, entityId: string, sourcePath: string) =>
    invoke<Attachment>("add_attachment", { entityType, entityId, sourcePath }),
  deleteAttachment: (id: string) => invoke<null>("delete_attachment", { id }),
  openAttachment: (id: string) => invoke<null>("open_attachment", { id }),

  getReminderLeadTime: async () =>
    leadingInteger((await invoke<string | null>("get_setting", { key: REMINDER_LEAD_TIME_KEY })) ?? "24"),
  setReminderLeadTime: (hours: number) =>
    invoke<null>("set_setting", { key: REMINDER_LEAD_TIME_KEY, value: String(hours) }),

  listBackups: () => invoke<BackupInfo[]>("list_backups"),
  restoreFromBackup: (path: string) => invoke<null>("restore_from_backup", { path }),
  importLinkedInCsv: (path: string) => invoke<LinkedInImportResult>("import_linkedin_csv", { path }),

  getCustomDbPath: () => invoke<string | null>("get_custom_db_path"),
  setCustomDbPath: (path: string | null) => invoke<null>("set_custom_db_path", { path }),

  getUpdateStatus: () => invoke<UpdateStatus>("get_update_status"),
  checkForUpdate: () => invoke<UpdateStatus>("check_for_update"),
  getUpdaterLogPath: () => invoke<string>("get_updater_log_path"),

  /**
   * Starts the install; each download event reaches `onEvent` in order while
   * the promise is pending.
   */
  installUpdate: (onEvent: (event: DownloadEvent) => void) => {
    // The channel is never released: the layer's last messages may reach the
    // page after the command's reply, and an install runs at most a few times
    // in the life of a page (the program exits once the installer starts).
    const channel = new Channel<DownloadEvent>(onEvent);
    return invoke<null>("install_update", { onEvent: channel });
  },
};

/** The leading base-10 integer of a text, as parseInt reads it (NaN when there is none). */
function leadingInteger(text: string): number {
  return Number.parseInt(text, 10);
}

/** Text of a rejected call: an error's message, a string as is, anything else as JSON. */
export function errorMessage(error: unknown): string {
  if (error instanceof Error) return error.message;
  if (typeof error === "string") return error;
  return JSON.stringify(error) ?? String(error);
}
