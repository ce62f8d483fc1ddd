import { act, screen, waitFor, within } from "@testing-library/react";
import type { Editor } from "@tiptap/react";
import userEvent from "@testing-library/user-event";
import { Route, Routes } from "react-router";
import { describe, expect, it } from "vitest";
import type { Action } from "../../api/types";
import { i18n } from "../../i18n";
import { installFakeBackend } from "../../test/fakeBackend";
import { makeAction, makePerson } from "../../test/records";
import { renderAt } from "../../test/renderApp";
import { ActionDetailPage } from "./ActionDetailPage";

const stored = makeAction({
  id: "a1",
  title: "Appel Marie",
  status: "in progress",
  preparation: "<p>Points <strong>clés</strong></p>",
  conclusion: '<p>fin<img src="x" onerror="window.ran = true"></p>',
  scheduledDate: "2024-03-15T08:00:00.000Z",
  toPersonIds: ["p1", "gone"],
});

function backend() {
  let action = { ...stored };
  return installFakeBackend((command, args) => {
    switch (command) {
      case "get_action":
        return args.id === action.id ? action : null;
      case "list_persons":
        return [makePerson({ id: "p1", firstName: "Marie", lastName: "Curie" })];
      case "update_action":
        action = { ...action, ...(args.input as Partial<Action>) };
        return action;
      case "list_attachments":
        return [];
      default:
        return null;
    }
  });
}

const renderDetail = (id: string) =>
  renderAt(
    `/actions/${id}`,
    <Routes>
      <Route path="/actions/:id" element={<ActionDetailPage />} />
    </Routes>,
  );

const card = (title: string) => screen.getByRole("heading", { name: title }).closest("section")!;

describe("ActionDetailPage", () => {
  it("shows the action, its recipients as links and its texts sanitised", async () => {
    backend();
    renderDetail("a1");
    expect(await screen.findByRole("heading", { level: 1, name: "Appel Marie" })).toBeInTheDocument();
    expect(await screen.findByRole("link", { name: "Marie Curie" })).toHaveAttribute("href", "/people/p1");
    expect(within(card("Préparation")).getByText("clés").tagName).toBe("STRONG");
    expect(card("Conclusion").querySelector("img")).not.toHaveAttribute("onerror");
    // No discussion type: no subtitle, "—" in its row.
    expect(screen.getByText("Type de discussion").parentElement).toHaveTextContent(/^Type de discussion—$/);
    expect(screen.getByRole("heading", { level: 1 }).nextElementSibling).toBeNull();
    expect(card("Initiateur / Destinataires")).toHaveTextContent("Initiateur : Profil non renseigné");
  });

  it("names each of its “Modifier” buttons by what it edits, and keeps the visible word, in French and English", async () => {
    backend();
    renderDetail("a1");
    await screen.findByRole("heading", { level: 1, name: "Appel Marie" });
    const expectEdits = (word: string, names: string[]) => {
      for (const name of names) expect(screen.getByRole("button", { name })).toHaveTextContent(new RegExp(`^${word}$`));
      expect(screen.queryByRole("button", { name: word })).toBeNull();
    };
    expectEdits("Modifier", ["Modifier Appel Marie", "Modifier Préparation", "Modifier Conclusion"]);
    await act(() => i18n.changeLanguage("en"));
    try {
      expectEdits("Edit", ["Edit Appel Marie", "Edit Preparation", "Edit Conclusion"]);
    } finally {
      await act(() => i18n.changeLanguage("fr"));
    }
  });

  it("saves an emptied conclusion as null, with every other member as stored", async () => {
    const fake = backend();
    const user = userEvent.setup();
    renderDetail("a1");
    await screen.findByRole("heading", { level: 1, name: "Appel Marie" });
    await user.click(within(card("Conclusion")).getByRole("button", { name: "Modifier Conclusion" }));
    const save = within(card("Conclusion")).getByRole("button", { name: "Enregistrer" });
    expect(save).toBeDisabled();

    const dom = card("Conclusion").querySelector(".tiptap") as HTMLElement & { editor: Editor };
    act(() => {
      dom.editor.view.focus();
      dom.editor.chain().selectAll().deleteSelection().run();
    });
    expect(save).toBeEnabled();
    await user.click(save);

    await waitFor(() => expect(fake.commands()).toContain("update_action"));
    expect(fake.calls.find((call) => call.command === "update_action")!.args).toEqual({
      id: "a1",
      input: {
        title: "Appel Marie",
        status: "in progress",
        preparation: stored.preparation,
        conclusion: null,
        scheduledDate: stored.scheduledDate,
        completedDate: null,
        discussionType: null,
        toPersonIds: ["p1", "gone"],
      },
    });
    await waitFor(() => expect(within(card("Conclusion")).getByText("-")).toBeInTheDocument());
  });

  it("cancel restores the text and sends nothing", async () => {
    const fake = backend();
    const user = userEvent.setup();
    renderDetail("a1");
    await screen.findByRole("heading", { level: 1, name: "Appel Marie" });
    await user.click(within(card("Préparation")).getByRole("button", { name: "Modifier Préparation" }));
    const dom = card("Préparation").querySelector(".tiptap") as HTMLElement & { editor: Editor };
    act(() => {
      dom.editor.view.focus();
      dom.editor.chain().selectAll().insertContent("autre").run();
    });
    // The card's own button, not the editor's undo of the same title.
    await user.click(within(card("Préparation")).getByText("Annuler", { selector: "button" }));
    expect(within(card("Préparation")).getByText("clés")).toBeInTheDocument();
    expect(fake.commands()).not.toContain("update_action");
  });

  it.each([
    ["Préparation", "Annuler"],
    ["Conclusion", "Enregistrer"],
  ])("edits the %s card by keyboard: the focus goes into its named editor, and back to its “Modifier” after “%s”", async (title, end) => {
    backend();
    const user = userEvent.setup();
    renderDetail("a1");
    await screen.findByRole("heading", { level: 1, name: "Appel Marie" });
    within(card(title)).getByRole("button", { name: `Modifier ${title}` }).focus();
    await user.keyboard("{Enter}");
    const area = within(card(title)).getByRole("textbox", { name: title });
    await waitFor(() => expect(area).toHaveFocus());
    await user.keyboard("Relancer");
    // The card's own button, not the editor's undo of the same title.
    within(card(title)).getByText(end, { selector: "button" }).focus();
    await user.keyboard("{Enter}");
    await waitFor(() => expect(within(card(title)).queryByRole("textbox")).toBeNull());
    await waitFor(() => expect(within(card(title)).getByRole("button", { name: `Modifier ${title}` })).toHaveFocus());
  });
});
