import type { Tag, TagIdMap } from "../../api/types";
import type { RecordKind } from "../../routes/paths";
import { RecordLink } from "../RecordLink";
import type { Column } from "../table/DataTable";
import { TagList } from "../tags/TagList";

/**
 * A list's first column: the record's name, a link to its page. Searched by
 * the name; sorted by it in lower case unless `sortValue` says otherwise.
 */
export function nameColumn<Row extends { id: string }>(
  kind: RecordKind,
  header: string,
  nameOf: (row: Row) => string,
  sortValue: (row: Row) => string = (row) => nameOf(row).toLowerCase(),
): Column<Row> {
  return {
    key: "name",
    header,
    accessor: (row) => (
      <RecordLink kind={kind} id={row.id} className="font-medium hover:underline">
        {nameOf(row)}
      </RecordLink>
    ),
    searchValue: nameOf,
    sortValue,
  };
}

/** The record's tags as chips, from the map of every record's tag ids; not searched. */
export function tagsColumn<Row extends { id: string }>(header: string, tags: Tag[], tagIds: TagIdMap): Column<Row> {
  return {
    key: "tags",
    header,
    accessor: (row) => {
      const own = tagIds[row.id];
      return own ? <TagList tags={tags.filter((tag) => own.includes(tag.id))} /> : null;
    },
    searchValue: () => "",
    className: "w-48",
  };
}
