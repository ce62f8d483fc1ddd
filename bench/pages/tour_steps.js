// What the tour does, in order, as a user meets the program: the dashboard it opens on (counted
// from the window's first content, once the splash has gone), then each page from the sidebar,
// three letters in each table's search, a sort by a column, every sortable column of the people
// and actions tables in both directions with and without a search, the actions page's board, a
// card dragged to the next column and back to the list, the calendar two months on, the
// dashboard again, and, once the lists have gone stale, every page again.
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

// The window's first content: the page mounted and the splash gone (the dashboard's cards may
// come later; their work counts).
export const START_CONTENT = ["body:not(:has(#splash)) #root > *"];

// Every sortable column by its header, each direction, with the search empty, then with "mar".
const HEADER_BUTTONS = "main thead th button";
const sortSteps = (name, headers) => [
  ...headers.flatMap((header) =>
    ["up", "down"].map((way) => ({ name: `${name}: sort "${header}" ${way}`, act: { clickText: [HEADER_BUTTONS, header] }, content: [] })),
  ),
  { name: `${name}: type "mar" again`, act: { type: [SEARCH_FIELD, "mar"] }, content: [] },
  ...headers.flatMap((header) =>
    ["up", "down"].map((way) => ({
      name: `${name}: sort "${header}" ${way} with "mar"`,
      act: { clickText: [HEADER_BUTTONS, header] },
      content: [],
    })),
  ),
  { name: `${name}: clear the search again`, act: { clear: SEARCH_FIELD }, content: [] },
];
const PEOPLE_HEADERS = ["Nom complet", "Fonction", "Email professionnel", "Entreprise actuelle", "Cercle"];
const ACTION_HEADERS = ["Titre", "Date prévue", "Statut", "Type de discussion"];

// The lists' stale time (queries/queryClient.ts) and a second more.
const STALE_PAUSE_MS = 31_000;
const again = (name) => ({ ...open(name), name: `${name}: open again, stale` });
export { LOADING };

export const STEPS = [
  open("people"),
  ...tableSteps("people"),
  ...sortSteps("people", PEOPLE_HEADERS),
  open("companies"),
  ...tableSteps("companies"),
  open("actions"),
  ...tableSteps("actions"),
  ...sortSteps("actions", ACTION_HEADERS),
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
  { name: "pause: the lists go stale", act: { pause: STALE_PAUSE_MS }, content: [] },
  ...["people", "companies", "actions", "projects", "calendar", "dashboard"].map(again),
];
