import { fireEvent } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { followListed } from "./listedFocus";

// A page with a heading, two columns and a link outside them; the record r1 stands in the first
// column with its name's link and its edit button.
const page = `
  <h1 tabindex="-1">Actions</h1>
  <section id="first"><div data-record-id="r1"><a href="/r1">R1</a><button>Modifier</button></div></section>
  <section id="second"></section>
  <a id="elsewhere" href="/elsewhere">Ailleurs</a>`;

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));
// The list drawn after its refetch answered: a frame later.
const drawnAfterFetch = () => settle().then(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))));
// The list's refetch, still running.
const fetching = new Promise<void>(() => {});
const named = (element: Element | null) => (element === document.body ? "body" : (element?.textContent ?? null));

// Draws r1 anew in the second column with `controls`, or not at all (null), as a refetched list does.
function moveRecord(controls: string | null) {
  document.querySelector('[data-record-id="r1"]')!.remove();
  if (controls !== null) document.getElementById("second")!.innerHTML = `<div data-record-id="r1">${controls}</div>`;
}

describe("followListed", () => {
  let stop = () => {};
  afterEach(() => {
    stop();
    document.body.innerHTML = "";
  });

  it.each([
    ["the same control in its new place", '<a href="/r1">R1</a><button>Modifier</button>', "Modifier", "second"],
    ["its first control when it has fewer", '<a href="/r1">R1</a>', "R1", "second"],
    ["the page's heading when it is not drawn", null, "Actions", null],
  ])("hands the focus of a record drawn anew to %s", async (_, controls, focus, column) => {
    document.body.innerHTML = page;
    const opener = document.querySelector<HTMLElement>("#first button")!;
    opener.focus();
    stop = followListed("r1", opener, fetching);
    moveRecord(controls);
    await settle();
    expect(named(document.activeElement)).toBe(focus);
    if (column) expect(document.getElementById(column)!.contains(document.activeElement)).toBe(true);
  });

  it("waits for the form to close, and learns the control from its opener", async () => {
    document.body.innerHTML = `${page}<dialog open><button>Enregistrer</button></dialog>`;
    const opener = document.querySelector("#first button")!;
    document.querySelector<HTMLElement>("dialog button")!.focus();
    stop = followListed("r1", opener, Promise.resolve());
    moveRecord('<a href="/r1">R1</a><button>Modifier</button>');
    document.querySelector<HTMLElement>("dialog button")!.blur();
    await drawnAfterFetch();
    expect(document.activeElement).toBe(document.body);
    document.querySelector("dialog")!.remove();
    await settle();
    expect(document.activeElement).toBe(document.querySelector("#second button"));
  });

  it("lets the focus be once the user has gone elsewhere", async () => {
    document.body.innerHTML = page;
    const opener = document.querySelector<HTMLElement>("#first button")!;
    opener.focus();
    stop = followListed("r1", opener, fetching);
    document.getElementById("elsewhere")!.focus();
    document.getElementById("elsewhere")!.remove();
    moveRecord('<a href="/r1">R1</a><button>Modifier</button>');
    await settle();
    expect(document.activeElement).toBe(document.body);
  });

  // The user pressed on blank space (beside the cards, or on a card's text) and the focus fell to
  // the page; cards drawn later, as the column scrolls, must leave it there.
  it.each([
    ["beside the record", "#second"],
    ["on the record's text", '[data-record-id="r1"]'],
  ])("lets the focus lie where a press %s let it fall", async (_, pressed) => {
    document.body.innerHTML = page;
    const opener = document.querySelector<HTMLElement>("#first button")!;
    opener.focus();
    stop = followListed("r1", opener, fetching);
    fireEvent.pointerDown(document.querySelector(pressed)!);
    opener.blur();
    await settle();
    moveRecord('<a href="/r1">R1</a><button>Modifier</button>');
    await settle();
    expect(document.activeElement).toBe(document.body);
  });

  it("acts on no change once the list has drawn what was fetched again", async () => {
    document.body.innerHTML = page;
    const opener = document.querySelector<HTMLElement>("#first button")!;
    opener.focus();
    stop = followListed("r1", opener, Promise.resolve());
    await drawnAfterFetch();
    moveRecord('<a href="/r1">R1</a><button>Modifier</button>');
    await settle();
    expect(document.activeElement).toBe(document.body);
  });
});
