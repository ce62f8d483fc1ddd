import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { apiClient } from "../api/client";
import { invalidatePrefixes } from "./invalidation";
import { isSet, queryKeys } from "./keys";

export const useAttachments = (entityType: string | null | undefined, entityId: string | null | undefined) =>
  useQuery({
    queryKey: queryKeys.attachments(entityType ?? "", entityId ?? ""),
    queryFn: () => apiClient.listAttachments(entityType as string, entityId as string),
    enabled: isSet(entityType) && isSet(entityId),
  });

export function useAttachmentMutations(entityType: string, entityId: string) {
  const client = useQueryClient();
  // Both finish once the panel's list has refetched.
  const refreshList = () =>
    invalidatePrefixes(client, [queryKeys.attachments(entityType, entityId)]);
  const add = useMutation({
    mutationFn: (sourcePath: string) => apiClient.addAttachment(entityType, entityId, sourcePath),
    onSuccess: refreshList,
  });
  const remove = useMutation({
    mutationFn: (id: string) => apiClient.deleteAttachment(id),
    onSuccess: refreshList,
  });
  const open = (id: string) => apiClient.openAttachment(id);
  return { add, remove, open };
}
