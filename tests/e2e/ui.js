// What a user does on a page, written once for every page test: go to a page through the
// menu or an address, press a button by its text, fill a field by its label, wait for a text.
// Texts are matched after trimming; selectors stay out of the tests where a text will do.
// One module per subject under ui/; the tests import them all from here.

export * from "./ui/page.js";
export * from "./ui/forms.js";
export * from "./ui/lists.js";
export * from "./ui/window.js";
