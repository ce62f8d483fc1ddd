// The front end's layers, top to bottom; a module imports from its own layer or the ones below:
//
//   main.tsx, shell/  ─►  pages/, search/, updater/  ─►  components/  ─►  queries/, lib/, focus/
//                                                                     ─►  api/, routes/, i18n/
//
// Tests and the fixtures in src/test/ may reach anything they exercise.
const tests = "(\\.test\\.tsx?$|^src/test/)";

const below = (name, from, forbidden) => ({
  name,
  severity: "error",
  from: { path: from, pathNot: tests },
  to: { path: forbidden },
});

module.exports = {
  forbidden: [
    below("features-not-to-shell", "^src/(pages|search|updater)/", "^src/(shell/|main\\.tsx)"),
    below("components-not-to-features", "^src/components/", "^src/(pages|search|updater|shell)/|^src/main\\.tsx"),
    below(
      "queries-lib-and-focus-not-upward",
      "^src/(queries|lib|focus)/",
      "^src/(components|pages|search|updater|shell)/|^src/main\\.tsx",
    ),
    below(
      "base-not-upward",
      "^src/(api|routes|i18n)/",
      "^src/(queries|lib|focus|components|pages|search|updater|shell)/|^src/main\\.tsx",
    ),
  ],
  options: {
    doNotFollow: { path: "node_modules" },
    tsPreCompilationDeps: true,
    tsConfig: { fileName: "tsconfig.json" },
  },
};
