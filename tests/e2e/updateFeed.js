// A loopback HTTPS update feed for the end-to-end tests, made as the updater's own tests make
// theirs: a test certificate authority and a certificate for 127.0.0.1 (openssl), a minisign key
// pair that signs the installers (Debian's minisign), and a server offering one release. The
// program finds it through the variables it reads under --automation.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import https from "node:https";
import path from "node:path";
import { launchApp, makeUserFolders } from "./harness.js";
import { goTo, waitForText } from "./ui.js";
import { freePort } from "./webdriver.js";

// The feed's name for this machine's installers.
const TARGET = process.arch === "arm64" ? "linux-aarch64" : "linux-x86_64";

function run(tool, args) {
  execFileSync(tool, args, { stdio: "ignore" });
}

// A certificate authority and a certificate for 127.0.0.1 that it signed.
function makePki(folder) {
  fs.mkdirSync(folder, { recursive: true });
  const file = (name) => path.join(folder, name);
  const newKey = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-days", "2"];
  run("openssl", ["req", "-x509", "-keyout", file("ca.key"), "-out", file("ca.pem"), "-subj", "/CN=Lumevrin Test CA", ...newKey]);
  run("openssl", [
    "req", "-x509", "-keyout", file("server.key"), "-out", file("server.pem"), "-subj", "/CN=127.0.0.1",
    "-addext", "subjectAltName=IP:127.0.0.1", "-addext", "basicConstraints=critical,CA:FALSE",
    "-CA", file("ca.pem"), "-CAkey", file("ca.key"), ...newKey,
  ]);
  return { ca: file("ca.pem"), certificate: file("server.pem"), key: file("server.key") };
}

// A minisign key pair without a password.
class Signer {
  constructor(folder) {
    fs.mkdirSync(folder, { recursive: true });
    this.folder = folder;
    run("minisign", ["-G", "-W", "-f", "-p", path.join(folder, "key.pub"), "-s", path.join(folder, "key.sec")]);
  }

  // The configured form of the public key: Base64 of the public-key file.
  publicKey() {
    return fs.readFileSync(path.join(this.folder, "key.pub")).toString("base64");
  }

  // The feed's form of a signature of `bytes`: Base64 of the signature file.
  sign(bytes) {
    const file = path.join(this.folder, `signed-${Date.now()}-${Math.random().toString(16).slice(2)}`);
    fs.writeFileSync(file, bytes);
    run("minisign", ["-S", "-s", path.join(this.folder, "key.sec"), "-m", file, "-x", `${file}.minisig`, "-t", "lumevrin release"]);
    return fs.readFileSync(`${file}.minisig`).toString("base64");
  }
}

// An installer the program may start: a shell script that leaves `marker` behind, padded so
// that its download takes several chunks.
export function markerInstaller(marker) {
  const script = `#!/bin/sh\necho installed > '${marker}'\n`;
  return Buffer.concat([Buffer.from(script), Buffer.from(`# ${"x".repeat(2 * 1024 * 1024)}\n`)]);
}

export class UpdateFeed {
  // Keys, certificates and a listening server under `folder`; nothing is offered yet.
  static async start(folder) {
    const feed = new UpdateFeed(folder);
    await feed.listen();
    return feed;
  }

  constructor(folder) {
    this.folder = folder;
    this.pki = makePki(path.join(folder, "pki"));
    this.signer = new Signer(path.join(folder, "keys"));
    this.release = null;
    this.gate = null;
  }

  async listen() {
    this.server = https.createServer(
      { cert: fs.readFileSync(this.pki.certificate), key: fs.readFileSync(this.pki.key) },
      (request, response) => void this.answer(request, response),
    );
    await new Promise((resolve) => this.server.listen(0, "127.0.0.1", resolve));
    this.port = this.server.address().port;
  }

  url(name) {
    return `https://127.0.0.1:${this.port}/${name}`;
  }

  // What the program must be started with to use this feed.
  env() {
    return {
      LUMEVRIN_UPDATER_ENDPOINT: this.url("feed.json"),
      LUMEVRIN_UPDATER_PUBKEY: this.signer.publicKey(),
      LUMEVRIN_UPDATER_CA: this.pki.ca,
      no_proxy: "127.0.0.1",
    };
  }

  // Offers `version` with `installer`; a bad signature is a good one of other bytes.
  offer(version, installer, { badSignature = false } = {}) {
    const signature = this.signer.sign(badSignature ? Buffer.concat([installer, Buffer.from("tampered")]) : installer);
    this.release = { version, installer, signature };
  }

  // From now on an installer download stops halfway until resumeDownloads.
  pauseDownloads() {
    let open;
    const opened = new Promise((resolve) => (open = resolve));
    this.gate = { opened, open };
  }

  resumeDownloads() {
    this.gate?.open();
    this.gate = null;
  }

  async answer(request, response) {
    if (request.url === "/feed.json" && this.release) {
      const { version, signature } = this.release;
      response.writeHead(200, { "Content-Type": "application/json" });
      response.end(
        JSON.stringify({
          version,
          notes: "Faster search",
          pub_date: "2026-11-20T14:05:07.250+01:00",
          platforms: { [TARGET]: { url: this.url("installer"), signature } },
        }),
      );
      return;
    }
    if (request.url === "/installer" && this.release) {
      const { installer } = this.release;
      const half = Math.floor(installer.length / 2);
      response.writeHead(200, { "Content-Type": "application/octet-stream", "Content-Length": installer.length });
      response.write(installer.subarray(0, half));
      if (this.gate) await this.gate.opened;
      response.end(installer.subarray(half));
      return;
    }
    response.writeHead(404, { "Content-Type": "text/plain" });
    response.end("not found");
  }

  async stop() {
    this.resumeDownloads();
    this.server.closeAllConnections();
    await new Promise((resolve) => this.server.close(resolve));
  }
}

// Variables that point the program at a feed nobody answers: a loopback port with no server.
export async function unreachableFeedEnv(folder) {
  const signer = new Signer(path.join(folder, "keys"));
  return {
    LUMEVRIN_UPDATER_ENDPOINT: `https://127.0.0.1:${await freePort()}/feed.json`,
    LUMEVRIN_UPDATER_PUBKEY: signer.publicKey(),
    no_proxy: "127.0.0.1",
  };
}

// Starts the program in folders of its own with its update feed unreachable, so that a check
// from the page fails at once, as on a machine without network.
export async function launchAppWithUnreachableFeed() {
  const folders = makeUserFolders();
  return launchApp(folders, { env: await unreachableFeedEnv(path.join(folders.root, "feed")) });
}

// The same program, on the settings page once its about box shows the version.
export async function openSettingsWithUnreachableFeed() {
  const app = await launchAppWithUnreachableFeed();
  await goTo(app, "/settings");
  await waitForText(app, "1.2.1");
  return app;
}
