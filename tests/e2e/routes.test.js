import assert from "node:assert/strict";
import { test } from "node:test";
import { App, removeFolders, withApp } from "./harness.js";

test("a reload of a client route keeps the route", () =>
  withApp(async (app) => {
    await app.session.click('a[href="/people"]');
    await app.session.waitFor("return location.pathname === '/people'");
    await app.session.refresh();
    await app.waitForApp();
    assert.equal(await app.session.url(), "lumevrin://localhost/people");
  }));

test("local storage survives a restart of the program", async () => {
  const first = await App.launch();
  const folders = first.folders;
  try {
    await first.waitForApp();
    await first.session.execute("localStorage.setItem('lumevrin.lang', 'en')");
  } finally {
    await first.close();
  }
  const second = await App.launch(folders);
  try {
    await second.waitForApp();
    assert.equal(await second.session.execute("return localStorage.getItem('lumevrin.lang')"), "en");
  } finally {
    await second.close();
    await removeFolders(folders);
  }
});

test("the window never navigates away from the app's origin nor opens a second window", () =>
  withApp(async (app) => {
    await app.session.execute("location.href = 'https://example.com/'");
    // The navigation is dropped: the page and its state stay.
    await app.session.execute("window.__stillHere = true");
    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.equal(await app.session.execute("return window.__stillHere === true && location.origin"), "lumevrin://localhost");
    assert.equal(await app.session.execute("return window.open('lumevrin://localhost/people')"), null);
  }));
