import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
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
    // A refetched list is taken as it comes: keeping the rows that did not change means
    // comparing every member of every row with the list held, in one long task, and whoever
    // reads a list derives from it once per list anyway.
    structuralSharing: false,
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

const actions: RecordKindApi<Action, ActionInput> = {
  kind: "action",
  listKey: queryKeys.actions,
  list: () => apiClient.listActions(),
  get: (id) => apiClient.getAction(id),
  create: (input) => apiClient.createAction(input),
  update: (id, input) => apiClient.updateAction(id, input),
  remove: (id) => apiClient.deleteAction(id),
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

export const useProjects = () => useRecordList(projects);
export const useProject = (id: string | null | undefined) => useRecord(projects, id);
export const useProjectMutations = () => useRecordMutations(projects);
