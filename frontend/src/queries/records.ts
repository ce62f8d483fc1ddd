import { replaceEqualDeep, useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { apiClient } from "../api/client";
import type {
  Action,
  ActionInput,
  Company,
  CompanyInput,
  Person,
  PersonInput,
  Project,
  ProjectInput,
} from "../api/types";
import { invalidatePrefixes, recordChangeKeys, type RecordKind } from "./invalidation";
import { isSet, queryKeys } from "./keys";

/** What one record kind needs for its list, single-record and mutation hooks. */
interface RecordKindApi<R, I> {
  kind: RecordKind;
  listKey: readonly [string];
  list: () => Promise<R[]>;
  get: (id: string) => Promise<R | null>;
  create: (input: I) => Promise<R>;
  update: (id: string, input: I) => Promise<R>;
  remove: (id: string) => Promise<null>;
  /** How a new list is merged with the cached one (the library compares them record by record). */
  structuralSharing?: (cached: unknown, next: unknown) => unknown;
}

/** `enabled` false holds the fetch back (a cached list is still given). */
interface ListOptions {
  enabled?: boolean;
}

function useRecordList<R, I>(api: RecordKindApi<R, I>, options: ListOptions = {}) {
  return useQuery({
    queryKey: api.listKey,
    queryFn: api.list,
    enabled: options.enabled ?? true,
    // Unless the kind says otherwise, a refetched list is taken as it comes: keeping the rows
    // that did not change means comparing every member of every row with the list held, in one
    // task (hundreds of milliseconds for 90,000 actions), and whoever reads a list derives from
    // it once per list anyway.
    structuralSharing: api.structuralSharing ?? false,
  });
}

function useRecord<R, I>(api: RecordKindApi<R, I>, id: string | null | undefined) {
  return useQuery({
    queryKey: [api.kind, id ?? ""] as const,
    queryFn: () => api.get(id as string),
    enabled: isSet(id),
  });
}

function useRecordMutations<R, I>(api: RecordKindApi<R, I>) {
  const client = useQueryClient();
  // Not returned to the mutation: it finishes as soon as the command
  // succeeded, and the refetches run behind it.
  const onSuccess = () => {
    void invalidatePrefixes(client, recordChangeKeys(api.kind));
  };
  const create = useMutation({ mutationFn: (input: I) => api.create(input), onSuccess });
  const update = useMutation({
    mutationFn: ({ id, input }: { id: string; input: I }) => api.update(id, input),
    onSuccess,
  });
  const remove = useMutation({ mutationFn: (id: string) => api.remove(id), onSuccess });
  return { create, update, remove };
}

const persons: RecordKindApi<Person, PersonInput> = {
  kind: "person",
  listKey: queryKeys.persons,
  list: () => apiClient.listPersons(),
  get: (id) => apiClient.getPerson(id),
  create: (input) => apiClient.createPerson(input),
  update: (id, input) => apiClient.updatePerson(id, input),
  remove: (id) => apiClient.deletePerson(id),
};

const companies: RecordKindApi<Company, CompanyInput> = {
  kind: "company",
  listKey: queryKeys.companies,
  list: () => apiClient.listCompanies(),
  get: (id) => apiClient.getCompany(id),
  create: (input) => apiClient.createCompany(input),
  update: (id, input) => apiClient.updateCompany(id, input),
  remove: (id) => apiClient.deleteCompany(id),
};

/**
 * A list made from the cached one (it shares its records: a status move rewrites one action) is
 * taken as it is; a fetched list is compared record by record as the library does by default.
 * The default walks a rewritten list too, and its array checks alone take tens of milliseconds
 * over 60,000 actions, twice for every card dropped.
 */
function takeRewrittenList(cached: unknown, next: unknown): unknown {
  const rewritten =
    Array.isArray(cached) && Array.isArray(next) && next.some((record, index) => record === cached[index]);
  return rewritten ? next : replaceEqualDeep(cached, next);
}

const actions: RecordKindApi<Action, ActionInput> = {
  kind: "action",
  listKey: queryKeys.actions,
  list: () => apiClient.listActions(),
  get: (id) => apiClient.getAction(id),
  create: (input) => apiClient.createAction(input),
  update: (id, input) => apiClient.updateAction(id, input),
  remove: (id) => apiClient.deleteAction(id),
  structuralSharing: takeRewrittenList,
};

const projects: RecordKindApi<Project, ProjectInput> = {
  kind: "project",
  listKey: queryKeys.projects,
  list: () => apiClient.listProjects(),
  get: (id) => apiClient.getProject(id),
  create: (input) => apiClient.createProject(input),
  update: (id, input) => apiClient.updateProject(id, input),
  remove: (id) => apiClient.deleteProject(id),
};

export const usePersons = () => useRecordList(persons);
export const usePerson = (id: string | null | undefined) => useRecord(persons, id);
export const usePersonMutations = () => useRecordMutations(persons);

export const useCompanies = () => useRecordList(companies);
export const useCompany = (id: string | null | undefined) => useRecord(companies, id);
export const useCompanyMutations = () => useRecordMutations(companies);

export const useActions = (options?: ListOptions) => useRecordList(actions, options);
export const useAction = (id: string | null | undefined) => useRecord(actions, id);
export const useActionMutations = () => useRecordMutations(actions);

/**
 * An action's update for a change that keeps the list's order (its status): the stored action
 * the command answers takes its place in the cached list, which is not reloaded (at 30k persons
 * the reload is the whole list again for one card); what else shows actions is refreshed as
 * after any update.
 */
export function useActionUpdateInPlace() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: ({ id, input }: { id: string; input: ActionInput }) => actions.update(id, input),
    onSuccess: (stored) => {
      client.setQueryData<Action[]>(actions.listKey, (list) =>
        list?.map((listed) => (listed.id === stored.id ? stored : listed)),
      );
      const others = recordChangeKeys(actions.kind).filter((key) => key[0] !== actions.listKey[0]);
      void invalidatePrefixes(client, others);
    },
  });
}

export const useProjects = () => useRecordList(projects);
export const useProject = (id: string | null | undefined) => useRecord(projects, id);
export const useProjectMutations = () => useRecordMutations(projects);
