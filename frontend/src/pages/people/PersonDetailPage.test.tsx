import { act, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it } from "vitest";
import type { Tag } from "../../api/types";
import { CommandError, installAnswers, type Answers } from "../../test/fakeBackend";
import { renderAt } from "../../test/renderApp";
import { makeAction, makeCompany, makePerson, makeTag } from "../../test/records";

const marie = makePerson({
  id: "m",
  firstName: "Marie",
  lastName: "Curie",
  department: "Physique",
  otherEmails: ["marie@a.fr", "marie@b.fr"],
  currentCompanyId: "c1",
});
const pierre = makePerson({ id: "p", firstName: "Pierre", lastName: "Curie", directManagerId: "m", primarySourceId: "m" });
const tags = [makeTag("t1", "Client"), makeTag("t2", "Partenaire"), makeTag("t3", "VIP")];

function backend(extra: Answers = {}) {
  let own: Tag[] = [];
  return installAnswers({
    get_person: ({ id }) => [marie, pierre].find((person) => person.id === id) ?? null,
    list_persons: () => [marie, pierre],
    list_companies: () => [makeCompany({ id: "c1", name: "Sorbonne" })],
    list_actions: () => [makeAction({ id: "a1", title: "Appel", status: "in progress", toPersonIds: ["p", "m"] })],
    list_tags: () => tags,
    get_person_tags: () => own,
    set_person_tags: ({ tagIds }) => {
      own = tags.filter((tag) => (tagIds as string[]).includes(tag.id));
      return null;
    },
    get_update_status: () => ({ status: "up_to_date" }),
    ...extra,
  });
}

describe("PersonDetailPage", () => {
  it("shows the fields, “—” for what is missing, the company link and the relations both ways", async () => {
    backend();
    renderAt("/people/m");
    expect(await screen.findByRole("heading", { level: 1, name: "Marie Curie" })).toBeInTheDocument();
    expect(screen.getByText("Physique", { selector: "p" })).toBeInTheDocument(); // the subtitle
    expect(screen.getByText("Fonction").nextSibling?.textContent).toBe("—");
    expect(screen.getAllByRole("listitem").map((item) => item.textContent)).toContain("marie@b.fr");
    expect(await screen.findByRole("link", { name: "Sorbonne" })).toHaveAttribute("href", "/company/c1");
    expect(screen.getAllByRole("link", { name: "Pierre Curie" })).toHaveLength(2);
    expect(screen.getByRole("link", { name: "Appel" })).toHaveAttribute("href", "/actions/a1");
    expect(screen.getByText("in progress")).toBeInTheDocument();
  });

  it("keeps both of two picks made before the person's tags were read again", async () => {
    // Once the page has read the tags, later reads wait until the test lets them answer.
    let reads = 0;
    let answerReads = () => {};
    const readsHeld = new Promise<void>((resolve) => (answerReads = resolve));
    let own: Tag[] = [];
    const fake = backend({
      get_person_tags: async () => {
        if (reads++ > 0) await readsHeld;
        return own;
      },
      set_person_tags: ({ tagIds }) => {
        own = tags.filter((tag) => (tagIds as string[]).includes(tag.id));
        return null;
      },
    });
    renderAt("/people/m");
    const field = await screen.findByLabelText("Rechercher ou créer un tag…");
    await userEvent.click(field);
    await userEvent.click(await screen.findByRole("button", { name: "Client" }));
    await userEvent.click(screen.getByRole("button", { name: "VIP" }));
    await act(async () => answerReads());
    const sent = fake.calls.filter((call) => call.command === "set_person_tags").map((call) => call.args.tagIds);
    expect(sent).toEqual([["t1"], ["t1", "t3"]]);
    const chips = field.parentElement!;
    expect(within(chips).getByText("Client")).toBeInTheDocument();
    expect(within(chips).getByText("VIP")).toBeInTheDocument();
  });

  it("puts the previous selection back when setting the tags fails", async () => {
    backend({
      set_person_tags: () => {
        throw new CommandError("Database error: locked");
      },
    });
    renderAt("/people/m");
    const field = await screen.findByLabelText("Rechercher ou créer un tag…");
    await userEvent.click(field);
    await userEvent.click(await screen.findByRole("button", { name: "Client" }));
    await waitFor(() => expect(within(field.parentElement!).queryByText("Client")).toBeNull());
  });

  it("returns to the list once the delete succeeded, its heading focused", async () => {
    const fake = backend({ delete_person: () => null });
    renderAt("/people/m");
    await userEvent.click(await screen.findByRole("button", { name: "Supprimer" }));
    await userEvent.click(screen.getByRole("button", { name: "Confirmer" }));
    const heading = await screen.findByRole("heading", { level: 1, name: "Personnes" });
    await waitFor(() => expect(heading).toHaveFocus());
    expect(window.location.pathname).toBe("/people");
    expect(fake.calls.find((call) => call.command === "delete_person")?.args).toEqual({ id: "m" });
  });
});
