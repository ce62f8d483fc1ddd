/** Records by id, built once per list so lookups stay cheap on large lists. */
export function byId<R extends { id: string }>(records: R[]): Map<string, R> {
  return new Map(records.map((record) => [record.id, record]));
}

/**
 * The records a form offers as links of the record being edited: every one
 * but that record itself (compared by id); for a new record, all of them.
 */
export function otherRecords<R extends { id: string }>(records: R[], editedId: string | undefined): R[] {
  return editedId === undefined ? records : records.filter((record) => record.id !== editedId);
}
