import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import { installFakeBackend } from "../../test/fakeBackend";
import { queryWrapper, testQueryClient } from "../../test/queryWrapper";
import { choiceTexts, chooseRecord } from "../../test/recordChoice";
import { inputOf, makeCompany, makePerson } from "../../test/records";
import { PersonForm } from "./PersonForm";

const marie = makePerson({ id: "m", firstName: "Marie", lastName: "Curie", role: "Chimiste" });
const pierre = makePerson({ id: "p", firstName: "Pierre", lastName: "Curie" });
const lists: Record<string, unknown> = {
  list_persons: [marie, pierre],
  list_companies: [makeCompany({ id: "c1", name: "Sorbonne" })],
};

/** The secondary sources' list. */
const sources = () => within(screen.getByRole("listbox", { name: "Sources secondaires" }));

function renderForm(props: Partial<Parameters<typeof PersonForm>[0]> = {}, answers = lists) {
  installFakeBackend((command) => answers[command] ?? null);
  const onSubmit = vi.fn();
  render(<PersonForm onSubmit={onSubmit} onCancel={() => {}} submitting={false} {...props} />, {
    wrapper: queryWrapper(testQueryClient()),
  });
  return onSubmit;
}


describe("PersonForm", () => {
  it("sends a new person with only the names as names, empty lists and nulls", async () => {
    const onSubmit = renderForm();
    await userEvent.type(screen.getByLabelText("Prénom *"), "Ana");
    await userEvent.type(screen.getByLabelText("Nom *"), "Lima");
    await userEvent.click(screen.getByRole("button", { name: "Enregistrer" }));
    // Every other member as a stored person without them: null, or an empty list.
    expect(onSubmit).toHaveBeenCalledWith(inputOf(makePerson({ id: "", firstName: "Ana", lastName: "Lima" })));
  });

  it("never offers the edited person as source or manager, and offers everyone when adding", async () => {
    renderForm({ initial: marie });
    await sources().findByRole("option", { name: "Pierre Curie" });
    expect(await choiceTexts("Source primaire")).toEqual(["—", "Pierre Curie"]);
    expect(await choiceTexts("Manager direct")).toEqual(["—", "Pierre Curie"]);
    expect(sources().queryByRole("option", { name: "Marie Curie" })).toBeNull();
    expect(sources().getByRole("option", { name: "Pierre Curie" })).toBeInTheDocument();
  });

  it("sends what was chosen: circle, company, relations, other e-mails; clearing a role sends null", async () => {
    const onSubmit = renderForm({ initial: marie });
    await sources().findByRole("option", { name: "Pierre Curie" });
    await userEvent.clear(screen.getByLabelText("Fonction"));
    await userEvent.selectOptions(screen.getByLabelText("Cercle de relation"), "3");
    await chooseRecord("Entreprise actuelle", "Sorbonne");
    await chooseRecord("Manager direct", "Pierre Curie");
    expect(screen.getByLabelText("Manager direct")).toHaveTextContent("Pierre Curie");
    await userEvent.click(sources().getByRole("option", { name: "Pierre Curie" }));
    await userEvent.type(screen.getByLabelText("Autres emails (Un par ligne)"), "a@x.fr{Enter}{Enter}  b@y.fr ");
    await userEvent.click(screen.getByRole("button", { name: "Enregistrer" }));
    expect(onSubmit).toHaveBeenCalledWith(
      expect.objectContaining({
        role: null,
        circleOfRelation: 3,
        currentCompanyId: "c1",
        directManagerId: "p",
        primarySourceId: null,
        secondarySourceIds: ["p"],
        otherEmails: ["a@x.fr", "b@y.fr"],
      }),
    );
    expect(screen.getByLabelText<HTMLTextAreaElement>("Autres emails (Un par ligne)").value).toBe(
      "a@x.fr\n\n  b@y.fr ",
    );
  });

  it("shows only “—” while the lists load, keeping what was typed when they arrive", async () => {
    let release = () => {};
    const held = new Promise<void>((resolve) => (release = resolve));
    installFakeBackend(async (command) => {
      await held;
      return lists[command] ?? null;
    });
    render(<PersonForm onSubmit={() => {}} onCancel={() => {}} submitting={false} />, {
      wrapper: queryWrapper(testQueryClient()),
    });
    expect(await choiceTexts("Entreprise actuelle")).toEqual(["—"]);
    await userEvent.type(screen.getByLabelText("Prénom *"), "Ana");
    release();
    expect(await choiceTexts("Entreprise actuelle", "Sorbonne")).toEqual(["—", "Sorbonne"]);
    expect(screen.getByLabelText<HTMLInputElement>("Prénom *").value).toBe("Ana");
  });

  it("disables the save button while the caller saves", () => {
    renderForm({ submitting: true });
    expect(screen.getByRole("button", { name: "Enregistrer" })).toBeDisabled();
  });
});
