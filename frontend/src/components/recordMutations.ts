/**
 * What the list and detail page shapes need of a kind's mutations; the
 * `use<Kind>Mutations` hooks of the query layer give exactly this.
 */
export interface RecordMutations<Input, Saved = unknown> {
  /** Answers the record as stored. */
  create: { mutateAsync: (input: Input) => Promise<Saved>; isPending: boolean };
  update: {
    mutateAsync: (variables: { id: string; input: Input }) => Promise<unknown>;
    isPending: boolean;
  };
  remove: { mutateAsync: (id: string) => Promise<unknown>; isPending: boolean };
}
