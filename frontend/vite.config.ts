import { configDefaults, defineConfig } from "vitest/config";
import react from "@vitejs/plugin-react";

// Tests of local-day rules run once per zone below, each in worker processes started with that
// TZ: a zone set from inside a running test does not reliably reach the engine's clock.
const ZONE_TESTS = "src/**/*.tz.test.{ts,tsx}";
const zoneProject = (name: string, zone: string) => ({
  extends: true as const,
  test: { name, include: [ZONE_TESTS], env: { TZ: zone } },
});

// The window embeds exactly three files (index.html, one script, one style
// sheet) and the security policy admits the script by its hash, so the build
// must never split the bundle or emit side assets (fonts, images, preloads).
export default defineConfig({
  plugins: [react()],
  base: "/",
  build: {
    outDir: "dist",
    emptyOutDir: true,
    target: "es2022",
    cssCodeSplit: false,
    assetsInlineLimit: 0,
    modulePreload: { polyfill: false },
    rolldownOptions: {
      output: {
        codeSplitting: false,
        entryFileNames: "assets/index-[hash].js",
        assetFileNames: "assets/index-[hash][extname]",
      },
    },
  },
  server: { port: 1420, strictPort: true },
  test: {
    environment: "jsdom",
    setupFiles: ["./src/test/setup.ts"],
    css: false,
    // Generous limits: the suite often shares the machine with native builds.
    testTimeout: 30_000,
    restoreMocks: true,
    unstubGlobals: true,
    // A fixed zone one hour ahead of UTC, without daylight saving, so the
    // date helpers' local-time cases read the same everywhere.
    env: { TZ: "Etc/GMT-1" },
    projects: [
      { extends: true, test: { name: "unit", exclude: [...configDefaults.exclude, ZONE_TESTS] } },
      zoneProject("paris", "Europe/Paris"),
      zoneProject("new-york", "America/New_York"),
    ],
  },
});
