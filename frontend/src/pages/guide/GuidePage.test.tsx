import { act, screen } from "@testing-library/react";
import {
  Building2,
  DatabaseBackup,
  FolderKanban,
  Keyboard,
  LayoutDashboard,
  ListChecks,
  Tag,
  Users,
} from "lucide-react";
import { renderToStaticMarkup } from "react-dom/server";
import { afterEach, describe, expect, it } from "vitest";
import { en } from "../../i18n/en";
import { fr } from "../../i18n/fr";
import { i18n } from "../../i18n";
import { installFakeBackend } from "../../test/fakeBackend";
import { renderAt } from "../../test/renderApp";
import { GuidePage } from "./GuidePage";

const ORDER = ["people", "circles", "companies", "actions", "projects", "tags", "dashboard", "backup", "shortcuts"] as const;
const ICONS = [Users, LayoutDashboard, Building2, ListChecks, FolderKanban, Tag, LayoutDashboard, DatabaseBackup, Keyboard];
// An icon's drawing: the shapes inside its svg element.
const drawing = (markup: string) => new DOMParser().parseFromString(markup, "image/svg+xml").documentElement.innerHTML;
const cards = () =>
  screen.getAllByRole("heading", { level: 2 }).map((heading) => [heading.textContent, heading.nextSibling?.textContent]);

describe("the guide", () => {
  afterEach(async () => {
    await i18n.changeLanguage("fr");
  });

  it("shows its nine cards in order, in French then English, and sends no command", async () => {
    const fake = installFakeBackend();
    renderAt("/guide", <GuidePage />);
    for (const guide of [fr.guide, en.guide]) {
      if (guide === en.guide) await act(() => i18n.changeLanguage("en"));
      expect(screen.getByRole("heading", { level: 1 })).toHaveTextContent(guide.title);
      expect(screen.getByText(guide.intro)).toBeInTheDocument();
      expect(cards()).toEqual(ORDER.map((key) => [guide[`section_${key}`], guide[`section_${key}_desc`]]));
    }
    expect([...document.querySelectorAll("section svg")].map((icon) => drawing(icon.outerHTML))).toEqual(
      ICONS.map((Icon) => drawing(renderToStaticMarkup(<Icon />))),
    );
    expect(fake.calls).toEqual([]);
  });
});
