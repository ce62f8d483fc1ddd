import { QueryClientProvider } from "@tanstack/react-query";
import { render } from "@testing-library/react";
import type { ReactNode } from "react";
import { BrowserRouter } from "react-router";
import { AppRoutes } from "../shell/AppRoutes";
import { testQueryClient } from "./queryWrapper";

/** Renders a tree inside the browser-history router at `path`, with a fresh cache. */
export function renderAt(path: string, ui: ReactNode = <AppRoutes />) {
  window.history.replaceState(null, "", path);
  const client = testQueryClient();
  const view = render(
    <QueryClientProvider client={client}>
      <BrowserRouter>{ui}</BrowserRouter>
    </QueryClientProvider>,
  );
  return { ...view, client };
}
