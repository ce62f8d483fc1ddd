// What the tour does, in order, as a user meets the program: the dashboard it opens on, then
// each page from the sidebar, three letters in each table's search, a sort by a column, the
// actions page's board, a card dragged to the next column and back to the list, the calendar
// two months on, and the dashboard again.
import { LOADING, PAGES } from "./pages.js";

const contentOf = Object.fromEntries(PAGES.map((page) => [page.name, page.content.seeded]));
const open = (name) => {
  const page = PAGES.find((entry) => entry.name === name);
  return { name: `${name}: open`, page: name, act: { click: `aside a[href="${page.href}"]` }, content: contentOf[name] };
};
const SEARCH_FIELD = 'main input[type="search"]';
const tableSteps = (name) => [
  { name: `${name}: type "mar"`, act: { type: [SEARCH_FIELD, "mar"] }, content: [] },
  { name: `${name}: clear the search`, act: { clear: SEARCH_FIELD }, content: [] },
  { name: `${name}: sort by a column`, act: { click: "main thead th button" }, content: [] },
];

// The dashboard's first content: what the window shows first on start-up.
export const START_CONTENT = contentOf.dashboard;
export { LOADING };

export const STEPS = [
  open("people"),
  ...tableSteps("people"),
  open("companies"),
  ...tableSteps("companies"),
  open("actions"),
  ...tableSteps("actions"),
  {
    name: "actions: board view",
    act: { clickIcon: ["main button[aria-pressed]", "lucide-layout-dashboard"] },
    content: ["main section[data-status] [data-action-id]"],
  },
  // The first card of the first column dropped on the next one: the drop, the save and the
  // refresh of what shows the action, all held by this step (it waits longer to be quiet).
  {
    name: "actions: drag a card to the next column",
    drag: { from: 'main section[data-status="to do"]', to: 'main section[data-status="in progress"]', quietMs: 1500 },
  },
  {
    name: "actions: back to the list",
    act: { clickIcon: ["main button[aria-pressed]", "lucide-list"] },
    content: contentOf.actions,
  },
  open("projects"),
  ...tableSteps("projects"),
  open("calendar"),
  { name: "calendar: next month", act: { click: 'main button[data-step="next"]' }, content: [] },
  { name: "calendar: next month again", act: { click: 'main button[data-step="next"]' }, content: [] },
  open("dashboard"),
];
