import type { QueryClient, QueryKey } from "@tanstack/react-query";
import { act, renderHook, waitFor } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { CommandError, installFakeBackend } from "../test/fakeBackend";
import { queryWrapper, testQueryClient } from "../test/queryWrapper";
import type { ActionInput, CompanyInput, PersonInput, ProjectInput } from "../api/types";
import {
  createQueryClient,
  invalidateAllQueries,
  parseUserProfile,
  useAction,
  useActionMutations,
  useActions,
  useAllCompanyTagIds,
  useAllPersonTagIds,
  useAttachmentMutations,
  useAttachments,
  useCompanies,
  useCompany,
  useCompanyMutations,
  useCompanyTags,
  useCurrentUser,
  useDashboardStats,
  useGlobalSearch,
  usePerson,
  usePersonMutations,
  usePersons,
  usePersonTags,
  useProject,
  useProjectMutations,
  useProjects,
  useTagMutations,
  useTags,
} from ".";

type QueryCase = [string, () => unknown, QueryKey, string, Record<string, unknown>];

const queryCases: QueryCase[] = [
  ["useCurrentUser", () => useCurrentUser(), ["current_user"], "get_setting", { key: "current_user" }],
  ["usePersons", () => usePersons(), ["persons"], "list_persons", {}],
  ["usePerson", () => usePerson("p1"), ["person", "p1"], "get_person", { id: "p1" }],
  ["useCompanies", () => useCompanies(), ["companies"], "list_companies", {}],
  ["useCompany", () => useCompany("c1"), ["company", "c1"], "get_company", { id: "c1" }],
  ["useActions", () => useActions(), ["actions"], "list_actions", {}],
  ["useAction", () => useAction("a1"), ["action", "a1"], "get_action", { id: "a1" }],
  ["useProjects", () => useProjects(), ["projects"], "list_projects", {}],
  ["useProject", () => useProject("x1"), ["project", "x1"], "get_project", { id: "x1" }],
  ["useDashboardStats", () => useDashboardStats(), ["dashboard"], "dashboard_stats", {}],
  ["useTags", () => useTags(), ["tags"], "list_tags", {}],
  ["useAllPersonTagIds", () => useAllPersonTagIds(), ["all-person-tag-ids"], "get_all_person_tag_ids", {}],
  ["useAllCompanyTagIds", () => useAllCompanyTagIds(), ["all-company-tag-ids"], "get_all_company_tag_ids", {}],
  ["usePersonTags", () => usePersonTags("p1"), ["person-tags", "p1"], "get_person_tags", { personId: "p1" }],
  ["useCompanyTags", () => useCompanyTags("c1"), ["company-tags", "c1"], "get_company_tags", { companyId: "c1" }],
  ["useGlobalSearch", () => useGlobalSearch("an "), ["search", "an "], "global_search", { query: "an " }],
  [
    "useAttachments",
    () => useAttachments("person", "p1"),
    ["attachments", "person", "p1"],
    "list_attachments",
    { entityType: "person", entityId: "p1" },
  ],
];

describe("query hooks", () => {
  it.each(queryCases)("%s fetches under its key with its command", async (_name, hook, key, command, args) => {
    const backend = installFakeBackend(() => []);
    const client = testQueryClient();
    const { result } = renderHook(hook, { wrapper: queryWrapper(client) });
    await waitFor(() => expect((result.current as { isSuccess: boolean }).isSuccess).toBe(true));
    expect(backend.calls.map(({ command, args }) => ({ command, args }))).toEqual([{ command, args }]);
    expect(client.getQueryState(key)?.status).toBe("success");
  });

  it.each<[string, () => unknown]>([
    ["usePerson without id", () => usePerson(undefined)],
    ["useCompany with an empty id", () => useCompany("")],
    ["useAction with null", () => useAction(null)],
    ["useProject without id", () => useProject(undefined)],
    ["usePersonTags without id", () => usePersonTags(null)],
    ["useCompanyTags without id", () => useCompanyTags("")],
    ["useAttachments without entity id", () => useAttachments("person", "")],
    ["useAttachments without entity type", () => useAttachments(undefined, "p1")],
    ["useGlobalSearch of one letter", () => useGlobalSearch("a")],
    ["useGlobalSearch of two blanks and a letter", () => useGlobalSearch("  a")],
  ])("%s does not run", async (_name, hook) => {
    const backend = installFakeBackend(() => []);
    const { result } = renderHook(hook, { wrapper: queryWrapper(testQueryClient()) });
    await act(async () => {});
    expect(backend.calls).toEqual([]);
    expect((result.current as { data: unknown }).data).toBeUndefined();
  });

  it("keeps the cache's defaults: 30 s fresh, no refetch on focus", () => {
    expect(createQueryClient().getDefaultOptions().queries).toMatchObject({
      staleTime: 30_000,
      refetchOnWindowFocus: false,
    });
  });

  it.each<[string, () => { data: unknown; refetch: () => Promise<unknown> }, unknown]>([
    ["usePersons", () => usePersons(), [{ id: "p1" }]],
    ["useActions", () => useActions(), [{ id: "a1" }]],
  ])("%s takes a reply read again as it comes, unchanged rows and all", async (_name, hook, reply) => {
    installFakeBackend(() => structuredClone(reply));
    const { result } = renderHook(hook, { wrapper: queryWrapper(testQueryClient()) });
    await waitFor(() => expect(result.current.data).toEqual(reply));
    const first = result.current.data;
    await act(() => result.current.refetch());
    await waitFor(() => expect(result.current.data).not.toBe(first));
    expect(result.current.data).toEqual(reply);
  });

  it("useDashboardStats read again keeps the overdue rows it holds and takes the changed ones", async () => {
    const row = (id: string, title: string) => ({ id, title, contacts: [{ id: "p1", name: "Ada" }] });
    let reply = { overdueActionsCount: 2, overdueActions: [row("a1", "Call"), row("a2", "Mail")], upcomingActions: [] };
    installFakeBackend(() => structuredClone(reply));
    const { result } = renderHook(() => useDashboardStats(), { wrapper: queryWrapper(testQueryClient()) });
    await waitFor(() => expect(result.current.data).toEqual(reply));
    const [held, heldChanged] = result.current.data!.overdueActions;
    reply = { ...reply, overdueActions: [row("a1", "Call"), row("a2", "Mail again")] };
    await act(() => result.current.refetch());
    await waitFor(() => expect(result.current.data).toEqual(reply));
    const [kept, changed] = result.current.data!.overdueActions;
    expect(kept).toBe(held);
    expect(changed).not.toBe(heldChanged);
  });

  it("serves a fresh list from the cache on a second mount", async () => {
    const backend = installFakeBackend(() => []);
    const client = testQueryClient();
    const first = renderHook(() => usePersons(), { wrapper: queryWrapper(client) });
    await waitFor(() => expect(first.result.current.isSuccess).toBe(true));
    first.unmount();
    renderHook(() => usePersons(), { wrapper: queryWrapper(client) });
    await act(async () => {});
    expect(backend.commands()).toEqual(["list_persons"]);
  });
});

describe("parseUserProfile", () => {
  it.each([
    ["nothing stored", null, { firstName: "", lastName: "", email: "" }],
    ["the empty text", "", { firstName: "", lastName: "", email: "" }],
    ["text that is not JSON", "{oops", { firstName: "", lastName: "", email: "" }],
    ["a JSON value that is not an object", "42", { firstName: "", lastName: "", email: "" }],
    ["only a first name", '{"firstName":"Ana"}', { firstName: "Ana", lastName: "", email: "" }],
    [
      "extra members",
      '{"firstName":"Ana","lastName":"Lopez","email":"a@x.fr","phone":"1"}',
      { firstName: "Ana", lastName: "Lopez", email: "a@x.fr", phone: "1" },
    ],
  ])("of %s", (_case, stored, profile) => {
    expect(parseUserProfile(stored)).toEqual(profile);
  });
});

// Every kind of cached entry, so a test can see exactly which ones a change marks stale.
const seededKeys: QueryKey[] = [
  ["current_user"],
  ["persons"],
  ["person", "p1"],
  ["companies"],
  ["company", "c1"],
  ["actions"],
  ["action", "a1"],
  ["projects"],
  ["project", "x1"],
  ["dashboard"],
  ["tags"],
  ["all-person-tag-ids"],
  ["all-company-tag-ids"],
  ["person-tags", "p1"],
  ["person-tags", "p2"],
  ["company-tags", "c1"],
  ["company-tags", "c2"],
  ["search", "an"],
  ["attachments", "person", "p1"],
  ["attachments", "person", "p2"],
];

function seed(client: QueryClient) {
  for (const key of seededKeys) client.setQueryData(key, []);
}

function invalidatedKeys(client: QueryClient): string[] {
  return seededKeys
    .filter((key) => client.getQueryState(key)?.isInvalidated)
    .map((key) => JSON.stringify(key));
}

const keys = (...list: QueryKey[]) => list.map((key) => JSON.stringify(key)).sort();

const singleRecords: QueryKey[] = [["person", "p1"], ["company", "c1"], ["action", "a1"], ["project", "x1"]];
const search: QueryKey = ["search", "an"];
const personChange = keys(["persons"], ["actions"], ["dashboard"], search, ...singleRecords);
const companyChange = keys(["companies"], ["persons"], ["projects"], ["dashboard"], search, ...singleRecords);
const actionChange = keys(["actions"], ["dashboard"], search, ...singleRecords);
const projectChange = keys(["projects"], ["companies"], ["dashboard"], search, ...singleRecords);

type Mutations = Record<string, { mutateAsync: (variables: never) => Promise<unknown> }>;
type MutationCase = [string, () => unknown, string, unknown, string, string[]];

const person = {} as PersonInput;
const company = {} as CompanyInput;
const action = {} as ActionInput;
const project = {} as ProjectInput;

const mutationCases: MutationCase[] = [
  ["person create", usePersonMutations, "create", person, "create_person", personChange],
  ["person update", usePersonMutations, "update", { id: "p1", input: person }, "update_person", personChange],
  ["person remove", usePersonMutations, "remove", "p1", "delete_person", personChange],
  ["company create", useCompanyMutations, "create", company, "create_company", companyChange],
  ["company update", useCompanyMutations, "update", { id: "c1", input: company }, "update_company", companyChange],
  ["company remove", useCompanyMutations, "remove", "c1", "delete_company", companyChange],
  ["action create", useActionMutations, "create", action, "create_action", actionChange],
  ["action update", useActionMutations, "update", { id: "a1", input: action }, "update_action", actionChange],
  ["action remove", useActionMutations, "remove", "a1", "delete_action", actionChange],
  ["project create", useProjectMutations, "create", project, "create_project", projectChange],
  ["project update", useProjectMutations, "update", { id: "x1", input: project }, "update_project", projectChange],
  ["project remove", useProjectMutations, "remove", "x1", "delete_project", projectChange],
  ["tag create", useTagMutations, "create", { name: "vip", color: null }, "create_tag", keys(["tags"])],
  ["tag update", useTagMutations, "update", { id: "t1", input: { name: "vip", color: null } }, "update_tag", keys(["tags"])],
  [
    "tag remove",
    useTagMutations,
    "remove",
    "t1",
    "delete_tag",
    keys(
      ["tags"],
      ["person-tags", "p1"],
      ["person-tags", "p2"],
      ["company-tags", "c1"],
      ["company-tags", "c2"],
      ["all-person-tag-ids"],
      ["all-company-tag-ids"],
    ),
  ],
  [
    "setPersonTags",
    useTagMutations,
    "setPersonTags",
    { personId: "p1", tagIds: ["t1"] },
    "set_person_tags",
    keys(["person-tags", "p1"], ["all-person-tag-ids"]),
  ],
  [
    "setCompanyTags",
    useTagMutations,
    "setCompanyTags",
    { companyId: "c1", tagIds: [] },
    "set_company_tags",
    keys(["company-tags", "c1"], ["all-company-tag-ids"]),
  ],
  [
    "attachment add",
    () => useAttachmentMutations("person", "p1"),
    "add",
    "/tmp/cv.pdf",
    "add_attachment",
    keys(["attachments", "person", "p1"]),
  ],
  [
    "attachment remove",
    () => useAttachmentMutations("person", "p1"),
    "remove",
    "f1",
    "delete_attachment",
    keys(["attachments", "person", "p1"]),
  ],
];

describe("mutation hooks", () => {
  it.each(mutationCases)("%s calls its command and marks stale what it must", async (_name, hook, member, variables, command, expected) => {
    const backend = installFakeBackend(() => ({ id: "new" }));
    const client = testQueryClient();
    seed(client);
    const { result } = renderHook(hook, { wrapper: queryWrapper(client) });
    await act(async () => {
      await (result.current as Mutations)[member].mutateAsync(variables as never);
    });
    expect(backend.commands()).toEqual([command]);
    expect(invalidatedKeys(client).sort()).toEqual(expected);
  });

  it("marks nothing stale when the command fails", async () => {
    installFakeBackend(() => {
      throw new CommandError("sqlite: constraint failed");
    });
    const client = testQueryClient();
    seed(client);
    const { result } = renderHook(() => usePersonMutations(), { wrapper: queryWrapper(client) });
    await act(async () => {
      await expect(result.current.create.mutateAsync(person)).rejects.toBe("sqlite: constraint failed");
    });
    expect(invalidatedKeys(client)).toEqual([]);
  });

  it("opens an attachment directly, without a mutation", async () => {
    const backend = installFakeBackend();
    const { result } = renderHook(() => useAttachmentMutations("company", "c1"), {
      wrapper: queryWrapper(testQueryClient()),
    });
    await result.current.open("f1");
    expect(backend.calls).toEqual([expect.objectContaining({ command: "open_attachment", args: { id: "f1" } })]);
  });

  it("finishes a tag creation only after the tag list in use has refetched", async () => {
    let tags = [{ id: "t1", name: "a", color: null, createdAt: "" }];
    installFakeBackend((command) => {
      if (command === "create_tag") {
        tags = [...tags, { id: "t2", name: "b", color: null, createdAt: "" }];
        return tags[1];
      }
      return tags;
    });
    const client = testQueryClient();
    const { result } = renderHook(() => ({ list: useTags(), mutations: useTagMutations() }), {
      wrapper: queryWrapper(client),
    });
    await waitFor(() => expect(result.current.list.data).toHaveLength(1));
    let listWhenDone: unknown;
    await act(async () => {
      await result.current.mutations.create.mutateAsync({ name: "b", color: null });
      listWhenDone = client.getQueryData(["tags"]);
    });
    expect(listWhenDone).toHaveLength(2);
  });

  it("finishes a record change without waiting for the lists to refetch", async () => {
    let releaseList: (() => void) | null = null;
    let listCalls = 0;
    installFakeBackend((command) => {
      if (command !== "list_persons") return { id: "p1" };
      listCalls += 1;
      if (listCalls === 1) return [];
      return new Promise((resolve) => (releaseList = () => resolve([{ id: "p1" }])));
    });
    const { result } = renderHook(() => ({ list: usePersons(), mutations: usePersonMutations() }), {
      wrapper: queryWrapper(testQueryClient()),
    });
    await waitFor(() => expect(result.current.list.isSuccess).toBe(true));
    const rendered = result.current;
    let stateWhenDone: unknown;
    await act(async () => {
      await result.current.mutations.create.mutateAsync(person);
      stateWhenDone = { data: rendered.list.data, fetching: listCalls === 2 && releaseList !== null };
    });
    expect(stateWhenDone).toEqual({ data: [], fetching: true });
    await act(async () => releaseList?.());
    await waitFor(() => expect(result.current.list.data).toEqual([{ id: "p1" }]));
  });
});

describe("invalidateAllQueries", () => {
  it("marks every cached query stale, for imports and restores", async () => {
    const client = testQueryClient();
    seed(client);
    await invalidateAllQueries(client);
    expect(invalidatedKeys(client)).toHaveLength(seededKeys.length);
  });
});
