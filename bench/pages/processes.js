// The program's processes as /proc shows them: the web process the window's page runs in is a
// WebKitWebProcess started by the program, itself started by WebKitWebDriver.
import fs from "node:fs";

// comm is cut to 15 characters.
const WEB_PROCESS = "WebKitWebProces";

function parentsByPid() {
  const parents = new Map();
  for (const entry of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, "utf8");
      // The name may hold spaces and brackets: the fields after it start past the last ')'.
      const after = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      const name = stat.slice(stat.indexOf("(") + 1, stat.lastIndexOf(")"));
      parents.set(Number(entry), { parent: Number(after[1]), name });
    } catch {
      // gone meanwhile
    }
  }
  return parents;
}

function descendants(root, parents) {
  const found = [];
  const queue = [root];
  while (queue.length > 0) {
    const pid = queue.shift();
    for (const [child, { parent }] of parents) {
      if (parent === pid) {
        found.push(child);
        queue.push(child);
      }
    }
  }
  return found;
}

function rssMiB(pid) {
  const status = fs.readFileSync(`/proc/${pid}/status`, "utf8");
  const match = /^VmRSS:\s+(\d+) kB/m.exec(status);
  return match ? Number(match[1]) / 1024 : NaN;
}

// Every process started below `rootPid`, to end those a frozen window leaves behind.
export function descendantPids(rootPid) {
  return descendants(rootPid, parentsByPid());
}

// The resident memory of the largest web process below `rootPid` (the driver), in MiB.
export function webProcessRssMiB(rootPid) {
  const parents = parentsByPid();
  let largest = NaN;
  for (const pid of descendants(rootPid, parents)) {
    if (parents.get(pid)?.name !== WEB_PROCESS) continue;
    try {
      const rss = rssMiB(pid);
      if (!(rss <= largest)) largest = rss;
    } catch {
      // gone meanwhile
    }
  }
  return largest;
}
