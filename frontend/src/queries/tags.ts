import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { apiClient } from "../api/client";
import type { TagInput } from "../api/types";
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
    onSuccess: (_result, { personId }) => {
      void invalidatePrefixes(client, [queryKeys.personTags(personId), queryKeys.allPersonTagIds]);
    },
  });
  const setCompanyTags = useMutation({
    mutationFn: ({ companyId, tagIds }: { companyId: string; tagIds: string[] }) =>
      apiClient.setCompanyTags(companyId, tagIds),
    onSuccess: (_result, { companyId }) => {
      void invalidatePrefixes(client, [queryKeys.companyTags(companyId), queryKeys.allCompanyTagIds]);
    },
  });
  return { create, update, remove, setPersonTags, setCompanyTags };
}
