// What the page benchmark opens and how it knows a page has drawn its first content. The pages
// are measured by what they draw, not by how they are built: a content element that was not
// there before the click, and no loading indicator left in the main area.

// Elements a page shows while it waits for its data.
export const LOADING = 'main [aria-busy="true"], main [role="progressbar"], main .animate-spin, main .animate-pulse';

// A list's first rows on a seeded database: a body row with cells (a table's lone "empty" row
// spans the columns in one cell). On an empty database: any body row or the empty state's card.
const listRows = { seeded: ["main tbody tr td:nth-child(2)"], empty: ["main tbody tr", "main .card"] };

export const PAGES = [
  { name: "people", href: "/people", content: listRows },
  { name: "companies", href: "/company", content: listRows },
  { name: "actions", href: "/actions", content: listRows },
  { name: "projects", href: "/projects", content: listRows },
  { name: "dashboard", href: "/", content: { seeded: ["main .card"], empty: ["main .card"] } },
  {
    name: "calendar",
    href: "/calendar",
    // Day cells are drawn at once; on a seeded database the month's first titles are the content.
    content: { seeded: ["main [data-day] a"], empty: ["main [data-day]"] },
  },
];

// The page every sample starts from: no data of its own, so nothing the measured page needs is
// already in the page's query cache (the page is reloaded there before each sample).
export const START_PATH = "/guide";

// Search: the sidebar's field and its dropdown. Each sample types a different pair of letters so
// that no answer comes from the cache.
export const SEARCH = {
  field: 'aside input[type="text"]',
  dropdown: "aside div.absolute.top-full",
  busy: "aside .animate-spin",
  queries: ["ma", "je", "pa", "lu", "an", "co", "ri", "be", "de", "mo", "la", "ch", "sa", "ro", "el", "ca"],
};

// The two largest replies, read the way the page's command client reads them.
export const TRANSFERS = ["list_persons", "list_actions"];
