/**
 * The list a page works with while its data has not arrived: one array for all, so that what is
 * derived from a list per version (`perList`, memos, windowed rows) is not made again on each
 * render for a new empty one. Frozen: it is everyone's.
 */
export const EMPTY_LIST: never[] = Object.freeze([]) as never[];
