import { describe, expect, it } from "vitest";
import { CommandError, installFakeBackend } from "../test/fakeBackend";
import { apiClient, errorMessage } from "./client";
import type { ActionInput, CompanyInput, PersonInput, ProjectInput } from "./types";

const personInput = { firstName: "Ana", lastName: "Lopez" } as PersonInput;
const companyInput = { name: "Acme" } as CompanyInput;
const actionInput = { title: "Call" } as ActionInput;
const projectInput = { name: "Search" } as ProjectInput;
const tagInput = { name: "vip", color: null };
const noteInput = { entityType: "person", entityId: "p1", content: "x" };

type Case = [string, () => Promise<unknown>, string, Record<string, unknown>];

// Method, call, command and argument object: the wire contract with the back end.
const cases: Case[] = [
  ["listPersons", () => apiClient.listPersons(), "list_persons", {}],
  ["getPerson", () => apiClient.getPerson("p1"), "get_person", { id: "p1" }],
  ["createPerson", () => apiClient.createPerson(personInput), "create_person", { input: personInput }],
  ["updatePerson", () => apiClient.updatePerson("p1", personInput), "update_person", { id: "p1", input: personInput }],
  ["deletePerson", () => apiClient.deletePerson("p1"), "delete_person", { id: "p1" }],
  ["listCompanies", () => apiClient.listCompanies(), "list_companies", {}],
  ["getCompany", () => apiClient.getCompany("c1"), "get_company", { id: "c1" }],
  ["createCompany", () => apiClient.createCompany(companyInput), "create_company", { input: companyInput }],
  ["updateCompany", () => apiClient.updateCompany("c1", companyInput), "update_company", { id: "c1", input: companyInput }],
  ["deleteCompany", () => apiClient.deleteCompany("c1"), "delete_company", { id: "c1" }],
  ["listActions", () => apiClient.listActions(), "list_actions", {}],
  ["getAction", () => apiClient.getAction("a1"), "get_action", { id: "a1" }],
  ["createAction", () => apiClient.createAction(actionInput), "create_action", { input: actionInput }],
  ["updateAction", () => apiClient.updateAction("a1", actionInput), "update_action", { id: "a1", input: actionInput }],
  ["deleteAction", () => apiClient.deleteAction("a1"), "delete_action", { id: "a1" }],
  ["listProjects", () => apiClient.listProjects(), "list_projects", {}],
  ["getProject", () => apiClient.getProject("x1"), "get_project", { id: "x1" }],
  ["createProject", () => apiClient.createProject(projectInput), "create_project", { input: projectInput }],
  ["updateProject", () => apiClient.updateProject("x1", projectInput), "update_project", { id: "x1", input: projectInput }],
  ["deleteProject", () => apiClient.deleteProject("x1"), "delete_project", { id: "x1" }],
  ["dashboardStats", () => apiClient.dashboardStats(), "dashboard_stats", {}],
  ["exportCsv", () => apiClient.exportCsv("persons", "/tmp/p.csv"), "export_csv", { entity: "persons", path: "/tmp/p.csv" }],
  ["exportJson", () => apiClient.exportJson("/tmp/d.json"), "export_json", { path: "/tmp/d.json" }],
  ["importJson", () => apiClient.importJson("/tmp/d.json", true), "import_json", { path: "/tmp/d.json", replace: true }],
  ["getSetting", () => apiClient.getSetting("k"), "get_setting", { key: "k" }],
  ["setSetting", () => apiClient.setSetting("k", "v"), "set_setting", { key: "k", value: "v" }],
  ["getDbPath", () => apiClient.getDbPath(), "get_db_path", {}],
  ["runBackupNow", () => apiClient.runBackupNow(), "run_backup_now", {}],
  ["listTags", () => apiClient.listTags(), "list_tags", {}],
  ["createTag", () => apiClient.createTag(tagInput), "create_tag", { input: tagInput }],
  ["updateTag", () => apiClient.updateTag("t1", tagInput), "update_tag", { id: "t1", input: tagInput }],
  ["deleteTag", () => apiClient.deleteTag("t1"), "delete_tag", { id: "t1" }],
  ["getPersonTags", () => apiClient.getPersonTags("p1"), "get_person_tags", { personId: "p1" }],
  ["setPersonTags", () => apiClient.setPersonTags("p1", ["t1"]), "set_person_tags", { personId: "p1", tagIds: ["t1"] }],
  ["getCompanyTags", () => apiClient.getCompanyTags("c1"), "get_company_tags", { companyId: "c1" }],
  ["setCompanyTags", () => apiClient.setCompanyTags("c1", []), "set_company_tags", { companyId: "c1", tagIds: [] }],
  ["getAllPersonTagIds", () => apiClient.getAllPersonTagIds(), "get_all_person_tag_ids", {}],
  ["getAllCompanyTagIds", () => apiClient.getAllCompanyTagIds(), "get_all_company_tag_ids", {}],
  ["getNote", () => apiClient.getNote("person", "p1"), "get_note", { entityType: "person", entityId: "p1" }],
  ["upsertNote", () => apiClient.upsertNote(noteInput), "upsert_note", { input: noteInput }],
  ["deleteNote", () => apiClient.deleteNote("n1"), "delete_note", { id: "n1" }],
  ["getActivityData without days", () => apiClient.getActivityData(), "get_activity_data", {}],
  ["getActivityData with null", () => apiClient.getActivityData(null), "get_activity_data", {}],
  ["getActivityData with 30", () => apiClient.getActivityData(30), "get_activity_data", { days: 30 }],
  ["globalSearch", () => apiClient.globalSearch("an "), "global_search", { query: "an " }],
  ["listAttachments", () => apiClient.listAttachments("company", "c1"), "list_attachments", { entityType: "company", entityId: "c1" }],
  ["addAttachment", () => apiClient.addAttachment("company", "c1", "/f.pdf"), "add_attachment", { entityType: "company", entityId: "c1", sourcePath: "/f.pdf" }],
  ["deleteAttachment", () => apiClient.deleteAttachment("f1"), "delete_attachment", { id: "f1" }],
  ["openAttachment", () => apiClient.openAttachment("f1"), "open_attachment", { id: "f1" }],
  ["getReminderLeadTime", () => apiClient.getReminderLeadTime(), "get_setting", { key: "reminder_lead_time_hours" }],
  ["setReminderLeadTime", () => apiClient.setReminderLeadTime(12), "set_setting", { key: "reminder_lead_time_hours", value: "12" }],
  ["listBackups", () => apiClient.listBackups(), "list_backups", {}],
  ["restoreFromBackup", () => apiClient.restoreFromBackup("/b.db"), "restore_from_backup", { path: "/b.db" }],
  ["importLinkedInCsv", () => apiClient.importLinkedInCsv("/c.csv"), "import_linkedin_csv", { path: "/c.csv" }],
  ["getCustomDbPath", () => apiClient.getCustomDbPath(), "get_custom_db_path", {}],
  ["setCustomDbPath with a path", () => apiClient.setCustomDbPath("/d/lumevrin.db"), "set_custom_db_path", { path: "/d/lumevrin.db" }],
  ["setCustomDbPath with null", () => apiClient.setCustomDbPath(null), "set_custom_db_path", { path: null }],
  ["getUpdateStatus", () => apiClient.getUpdateStatus(), "get_update_status", {}],
  ["checkForUpdate", () => apiClient.checkForUpdate(), "check_for_update", {}],
  ["getUpdaterLogPath", () => apiClient.getUpdaterLogPath(), "get_updater_log_path", {}],
];

describe("apiClient", () => {
  it.each(cases)("%s sends its command and argument keys", async (_name, call, command, args) => {
    const backend = installFakeBackend();
    await call();
    expect(backend.calls).toEqual([expect.objectContaining({ command, args })]);
  });

  it("has a case for every method", () => {
    const covered = new Set(cases.map(([name]) => name.split(" ")[0]));
    const methods = Object.keys(apiClient).filter((name) => name !== "installUpdate");
    expect(methods.filter((name) => !covered.has(name))).toEqual([]);
  });

  it("resolves getPerson of an unknown id with null", async () => {
    installFakeBackend(() => null);
    await expect(apiClient.getPerson("nobody")).resolves.toBeNull();
  });

  it.each([
    [null, 24],
    ["36", 36],
    ["12.5", 12],
    ["  7h", 7],
    ["abc", Number.NaN],
  ])("reads the reminder lead time %j as %d", async (stored, hours) => {
    installFakeBackend(() => stored);
    await expect(apiClient.getReminderLeadTime()).resolves.toBe(hours);
  });

  it("passes install_update a channel that delivers every download event in order", async () => {
    let release!: () => void;
    const backend = installFakeBackend(
      () => new Promise<null>((resolve) => (release = () => resolve(null))),
    );
    const events: unknown[] = [];
    const done = apiClient.installUpdate((event) => events.push(event));
    await Promise.resolve();
    const marker = backend.calls[0].args.onEvent as string;
    expect(backend.calls[0].command).toBe("install_update");
    expect(marker).toMatch(/^__CHANNEL__:\d+$/);

    const id = Number(marker.split(":")[1]);
    window.__LUMEVRIN_IPC__!.dispatch(id, { event: "started", data: { contentLength: 100 } });
    window.__LUMEVRIN_IPC__!.dispatch(id, { event: "progress", data: { chunkLength: 60 } });
    window.__LUMEVRIN_IPC__!.dispatch(id, { event: "finished" });
    release();
    await expect(done).resolves.toBeNull();
    expect(events.map((event) => (event as { event: string }).event)).toEqual([
      "started",
      "progress",
      "finished",
    ]);
  });

  it("hands on a failed command's text unchanged", async () => {
    installFakeBackend(() => {
      throw new CommandError("person not found after update");
    });
    await expect(apiClient.updatePerson("p1", personInput)).rejects.toBe("person not found after update");
  });
});

describe("errorMessage", () => {
  it.each([
    ["a string", "db lock poisoned", "db lock poisoned"],
    ["an error object", new Error("boom"), "boom"],
    ["a plain object", { code: 1 }, '{"code":1}'],
    ["a number", 42, "42"],
  ])("of %s", (_kind, value, text) => {
    expect(errorMessage(value)).toBe(text);
  });
});
