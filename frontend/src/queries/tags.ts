import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { apiClient } from "../api/client";
import type { QueryClient, QueryKey } from "@tanstack/react-query";
import type { Tag, TagIdMap, TagInput } from "../api/types";
import { invalidatePrefixes } from "./invalidation";
import { isSet, queryKeys } from "./keys";

export const useTags = () => useQuery({ queryKey: queryKeys.tags, queryFn: () => apiClient.listTags() });

export const useAllPersonTagIds = () =>
  useQuery({ queryKey: queryKeys.allPersonTagIds, queryFn: () => apiClient.getAllPersonTagIds() });

export const useAllCompanyTagIds = () =>
  useQuery({ queryKey: queryKeys.allCompanyTagIds, queryFn: () => apiClient.getAllCompanyTagIds() });

export const usePersonTags = (personId: string | null | undefined) =>
  useQuery({
    queryKey: queryKeys.personTags(personId ?? ""),
    queryFn: () => apiClient.getPersonTags(personId as string),
    enabled: isSet(personId),
  });

export const useCompanyTags = (companyId: string | null | undefined) =>
  useQuery({
    queryKey: queryKeys.companyTags(companyId ?? ""),
    queryFn: () => apiClient.getCompanyTags(companyId as string),
    enabled: isSet(companyId),
  });

export function useTagMutations() {
  const client = useQueryClient();
  // Creating or renaming a tag finishes only once the tag list in use has
  // refetched, so the picker finds the new tag when it adds its chip.
  const refreshTags = () => invalidatePrefixes(client, [queryKeys.tags]);
  const create = useMutation({
    mutationFn: (input: TagInput) => apiClient.createTag(input),
    onSuccess: refreshTags,
  });
  const update = useMutation({
    mutationFn: ({ id, input }: { id: string; input: TagInput }) => apiClient.updateTag(id, input),
    onSuccess: refreshTags,
  });
  const remove = useMutation({
    mutationFn: (id: string) => apiClient.deleteTag(id),
    onSuccess: () => {
      void invalidatePrefixes(client, [
        queryKeys.tags,
        ["person-tags"],
        ["company-tags"],
        queryKeys.allPersonTagIds,
        queryKeys.allCompanyTagIds,
      ]);
    },
  });
  const setPersonTags = useMutation({
    mutationFn: ({ personId, tagIds }: { personId: string; tagIds: string[] }) =>
      apiClient.setPersonTags(personId, tagIds),
    ...tagSelectionUpdates(client, "person-tags", queryKeys.personTags, queryKeys.allPersonTagIds, (v) => ({
      recordId: v.personId,
      tagIds: v.tagIds,
    })),
  });
  const setCompanyTags = useMutation({
    mutationFn: ({ companyId, tagIds }: { companyId: string; tagIds: string[] }) =>
      apiClient.setCompanyTags(companyId, tagIds),
    ...tagSelectionUpdates(client, "company-tags", queryKeys.companyTags, queryKeys.allCompanyTagIds, (v) => ({
      recordId: v.companyId,
      tagIds: v.tagIds,
    })),
  });
  return { create, update, remove, setPersonTags, setCompanyTags };
}

interface TagSelection {
  recordId: string;
  tagIds: string[];
}

interface SelectionSnapshot {
  recordTags: Tag[] | undefined;
  tagIdMap: TagIdMap | undefined;
}

/**
 * A tag selection shows at once: the record's cached tags and the map of
 * every record's tag ids take the new selection before the command runs,
 * so a second pick made before any refetch builds on the first instead of
 * dropping it. The commands of one record kind run one after the other, in
 * the order of the picks; only the last of a run refetches, so an older
 * answer never overwrites a newer selection. A failed change puts back what
 * was shown before it.
 */
function tagSelectionUpdates<Variables>(
  client: QueryClient,
  scope: string,
  recordTagsKey: (recordId: string) => QueryKey,
  tagIdMapKey: QueryKey,
  selectionOf: (variables: Variables) => TagSelection,
) {
  return {
    mutationKey: [scope, "set"],
    scope: { id: scope },
    onMutate: (variables: Variables): SelectionSnapshot => {
      const { recordId, tagIds } = selectionOf(variables);
      const key = recordTagsKey(recordId);
      void client.cancelQueries({ queryKey: key });
      const snapshot: SelectionSnapshot = {
        recordTags: client.getQueryData<Tag[]>(key),
        tagIdMap: client.getQueryData<TagIdMap>(tagIdMapKey),
      };
      const known = new Map<string, Tag>();
      for (const tag of snapshot.recordTags ?? []) known.set(tag.id, tag);
      for (const tag of client.getQueryData<Tag[]>(queryKeys.tags) ?? []) known.set(tag.id, tag);
      const chosen = tagIds.flatMap((id) => known.get(id) ?? []);
      // The read command answers by name; keep that order meanwhile.
      chosen.sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
      client.setQueryData<Tag[]>(key, chosen);
      if (snapshot.tagIdMap) {
        client.setQueryData<TagIdMap>(tagIdMapKey, { ...snapshot.tagIdMap, [recordId]: [...tagIds] });
      }
      return snapshot;
    },
    onError: (_error: unknown, variables: Variables, snapshot: SelectionSnapshot | undefined) => {
      if (!snapshot) return;
      client.setQueryData(recordTagsKey(selectionOf(variables).recordId), snapshot.recordTags);
      if (snapshot.tagIdMap) client.setQueryData(tagIdMapKey, snapshot.tagIdMap);
    },
    onSettled: (_data: unknown, _error: unknown, variables: Variables) => {
      if (client.isMutating({ mutationKey: [scope, "set"] }) > 1) return;
      void invalidatePrefixes(client, [recordTagsKey(selectionOf(variables).recordId), tagIdMapKey]);
    },
  };
}
