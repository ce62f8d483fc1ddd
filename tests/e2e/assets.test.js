import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { closeApp, launchApp } from "./harness.js";

let app;
before(async () => {
  app = await launchApp();
});
after(() => closeApp(app));

// What the app's origin answers for a path, headers included.
async function serve(path) {
  const answer = await app.invoke("automation_serve_asset", { path });
  assert.equal(answer.ok, true, JSON.stringify(answer));
  return answer.value;
}

test("the root, the empty path, a client route and an unknown file all serve the index page", async () => {
  const index = await serve("/index.html");
  assert.equal(index.status, 200);
  assert.match(index.body, /<div id="root"><\/div>/);
  for (const path of ["/", "", "/person/x", "/foo.png"]) {
    const answer = await serve(path);
    assert.equal(answer.status, 200, path);
    assert.equal(answer.contentType, "text/html", path);
    // Only the nonces differ from one serving to the next.
    const withoutNonces = (html) => html.replace(/nonce="[^"]*"/g, "");
    assert.equal(withoutNonces(answer.body), withoutNonces(index.body), path);
  }
});

test("the window shows the app when it is pointed at a client route or an unknown file", async () => {
  for (const path of ["/people/x", "/foo.png"]) {
    await app.session.navigate("lumevrin://localhost" + path);
    await app.waitForApp();
    assert.equal(await app.session.execute("return document.title"), "Lumevrin CRM", path);
  }
});

test("the built script and style sheet are served with their types", async () => {
  const [script, sheet] = await app.session.execute(
    `return [document.querySelector('script[type="module"]').getAttribute("src"),
             document.querySelector('link[rel="stylesheet"]').getAttribute("href")]`,
  );
  const js = await serve(script);
  assert.deepEqual([js.status, js.contentType], [200, "text/javascript"]);
  assert.ok(js.body.length > 10000);
  const css = await serve(sheet);
  assert.deepEqual([css.status, css.contentType], [200, "text/css"]);
});

test("two loads carry different style nonces and the same script hash", async () => {
  const first = await serve("/");
  const second = await serve("/");
  const policy = (answer) => answer.headers["Content-Security-Policy"];
  const nonceOf = (answer) => policy(answer).match(/style-src [^;]*'nonce-([^']+)'/)[1];
  const scriptSources = (answer) => policy(answer).match(/script-src ([^;]*)/)[1];
  assert.notEqual(nonceOf(first), nonceOf(second));
  assert.match(scriptSources(first), /^'self' 'sha256-[A-Za-z0-9+/]+=*'$/);
  assert.equal(scriptSources(first), scriptSources(second));
  // The page's inline style carries the nonce its own header admits.
  assert.ok(first.body.includes(`nonce="${nonceOf(first)}"`));
  assert.match(policy(first), /style-src-attr 'unsafe-inline'/);
  assert.match(policy(first), /connect-src ipc: http:\/\/ipc.localhost/);
});

test("the engine enforces the policy on the page it shows", async () => {
  await app.session.navigate("lumevrin://localhost/");
  await app.waitForApp();
  const blocked = await app.session.executeAsync(
    `const done = arguments[0];
     const script = document.createElement("script");
     script.textContent = "window.__inlineRan = true";
     document.head.appendChild(script);
     done(window.__inlineRan === undefined);`,
  );
  assert.equal(blocked, true, "an inline script without nonce or hash does not run");
});
