import type { Tag, TagIdMap } from "../../api/types";
import { perList } from "../../lib/perList";
import type { RecordKind } from "../../routes/paths";
import { RecordLink } from "../RecordLink";
import type { Column } from "../table/DataTable";
import { TagList } from "../tags/TagList";

// The same name function gets the same sort function, so the table's prepared sort keys and
// orders outlive a rebuild of the columns (tags or a language arriving).
const lowerCasedNameOf = perList((nameOf: (row: never) => string) => (row: never) => nameOf(row).toLowerCase());
const lowerCasedName = <Row,>(nameOf: (row: Row) => string) =>
  lowerCasedNameOf(nameOf as (row: never) => string) as (row: Row) => string;

/**
 * A list's first column: the record's name, a link to its page. Searched by
 * the name; sorted by it in lower case unless `sortValue` says otherwise.
 */
export function nameColumn<Row extends { id: string }>(
  kind: RecordKind,
  header: string,
  nameOf: (row: Row) => string,
  sortValue: (row: Row) => string = lowerCasedName(nameOf),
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
    // Names first: the other columns share what is left.
    className: "w-1/4",
  };
}

// One function for every tags column, so its (empty) search texts are prepared once per list.
const noSearchText = () => "";

/** The tags of `ids` in the order of the tags list, through a map of each tag's place in it. */
export function tagsInListOrder(tags: Tag[]): (ids: string[]) => Tag[] {
  const places = new Map(tags.map((tag, place) => [tag.id, place]));
  return (ids) => {
    const own = ids.flatMap((id) => places.get(id) ?? []).sort((a, b) => a - b);
    return own.filter((place, index) => index === 0 || own[index - 1] !== place).map((place) => tags[place]);
  };
}

/** The record's tags as chips, from the map of every record's tag ids; not searched. */
export function tagsColumn<Row extends { id: string }>(header: string, tags: Tag[], tagIds: TagIdMap): Column<Row> {
  const tagsOf = tagsInListOrder(tags);
  return {
    key: "tags",
    header,
    accessor: (row) => {
      const own = tagIds[row.id];
      return own ? <TagList tags={tagsOf(own)} /> : null;
    },
    searchValue: noSearchText,
    className: "w-24 xl:w-48",
  };
}
