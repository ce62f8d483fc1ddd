import { act, render, screen } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { afterEach, describe, expect, it } from "vitest";
import { i18n } from "../../i18n";
import { installAnswers } from "../../test/fakeBackend";
import { renderAt } from "../../test/renderApp";
import { joinSubtitle } from "./DetailPageHeader";
import { InfoRow, LinkListRow, LinkRow } from "./rows";

const inRouter = (ui: React.ReactNode) => render(<MemoryRouter>{ui}</MemoryRouter>);

describe("detail rows", () => {
  it.each([
    ["0", "0"],
    [0, "0"],
    ["", "—"],
    [null, "—"],
    [undefined, "—"],
  ])("InfoRow shows %j as %j", (value, shown) => {
    render(<InfoRow label="Priorité" value={value} />);
    expect(screen.getByText("Priorité").nextSibling?.textContent).toBe(shown);
  });

  it("links rows to the record's page, and shows “—” when there is nothing", () => {
    inRouter(
      <>
        <LinkRow label="Manager" item={{ id: "p/1", name: "Ada" }} kind="person" />
        <LinkRow label="Source" item={null} kind="person" />
        <LinkListRow label="Filiales" items={[{ id: "c1", name: "Nord" }, { id: "c2", name: "Sud" }]} kind="company" />
        <LinkListRow label="Vide" items={[]} kind="company" />
      </>,
    );
    expect(screen.getByRole("link", { name: "Ada" })).toHaveAttribute("href", "/people/p%2F1");
    expect(screen.getByText("Source").nextSibling?.textContent).toBe("—");
    expect(screen.getAllByRole("link").slice(1).map((link) => link.getAttribute("href"))).toEqual([
      "/company/c1",
      "/company/c2",
    ]);
    expect(screen.getByText("Vide").nextSibling?.textContent).toBe("—");
  });

  it.each([
    [["Chimiste", "R&D"], "Chimiste · R&D"],
    [[null, "R&D"], "R&D"],
    [["", null], undefined],
  ])("joinSubtitle of %j is %j", (parts, subtitle) => {
    expect(joinSubtitle(parts)).toBe(subtitle);
  });
});

describe("the page of a record that does not exist", () => {
  afterEach(async () => {
    await act(() => i18n.changeLanguage("fr"));
  });

  it.each([
    ["fr", "/people/nobody", "Personne introuvable"],
    ["fr", "/company/nobody", "Entreprise introuvable"],
    ["fr", "/actions/nobody", "Action introuvable"],
    ["fr", "/projects/nobody", "Projet introuvable"],
    ["en", "/people/nobody", "Person not found"],
    ["en", "/company/nobody", "Company not found"],
    ["en", "/actions/nobody", "Action not found"],
    ["en", "/projects/nobody", "Project not found"],
  ])("in %s, %s says so in its heading, which names the page area", async (language, path, heading) => {
    await act(() => i18n.changeLanguage(language));
    // Every command answers null: no record has the id.
    installAnswers({ get_update_status: () => ({ status: "up_to_date" }) });
    renderAt(path);
    expect(await screen.findByRole("heading", { level: 1, name: heading })).toBeInTheDocument();
    expect(screen.getByRole("main", { name: heading })).toBeInTheDocument();
    expect(screen.getByText(i18n.t("common.empty"))).toBeInTheDocument();
  });
});
