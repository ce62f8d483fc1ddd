import { act, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClientProvider } from "@tanstack/react-query";
import { MemoryRouter } from "react-router";
import { afterEach, describe, expect, it } from "vitest";
import { i18n } from "../../i18n";
import type { RecordKind } from "../../routes/recordKinds";
import { testQueryClient } from "../../test/queryWrapper";
import type { RecordFormProps } from "../recordForm";
import type { RecordMutations } from "../recordMutations";
import { RecordListPage } from "./RecordListPage";
import { useRecordListPage } from "./useRecordListPage";

interface Named {
  id: string;
  name: string;
}

/** A form that saves the name typed, and a store that answers each save with the record stored. */
function NameForm({ initial, onSubmit }: RecordFormProps<Named, string>) {
  return (
    <form
      onSubmit={(event) => {
        event.preventDefault();
        void onSubmit(new FormData(event.currentTarget).get("name") as string);
      }}
    >
      <input name="name" aria-label="Nom" defaultValue={initial?.name} />
      <button type="submit">OK</button>
    </form>
  );
}

const pending = { isPending: false };
let stored: Named[] = [];
const mutations: RecordMutations<string, Named> = {
  create: { ...pending, mutateAsync: async (name) => (stored = [...stored, { id: `r${stored.length}`, name }]).at(-1)! },
  update: { ...pending, mutateAsync: async ({ id, input }) => ({ id, name: input }) },
  remove: { ...pending, mutateAsync: async () => null },
};
const nameOf = (row: Named) => row.name;

function Page({ kind }: { kind: RecordKind }) {
  const page = useRecordListPage<Named, string>(mutations);
  return (
    <RecordListPage
      kind={kind}
      page={page}
      table={{ state: { sortKey: null, sortDir: "asc", filters: {} }, setSort: () => {} }}
      loading={false}
      rows={stored}
      columns={[]}
      nameOf={nameOf}
      form={NameForm}
      body={
        <button type="button" onClick={() => page.openEdit(stored[0])}>
          Modifier la première
        </button>
      }
    />
  );
}

function renderPage(kind: RecordKind) {
  stored = [];
  render(
    <QueryClientProvider client={testQueryClient()}>
      <MemoryRouter>
        <Page kind={kind} />
      </MemoryRouter>
    </QueryClientProvider>,
  );
}

const status = () => screen.getByRole("status");

async function add(name: string, addLabel: string) {
  await userEvent.click(screen.getByRole("button", { name: addLabel }));
  const dialog = screen.getByRole("dialog");
  await userEvent.type(within(dialog).getByLabelText("Nom"), name);
  await userEvent.click(within(dialog).getByRole("button", { name: "OK" }));
  await act(async () => {});
}

describe("a record added from its list page", () => {
  afterEach(async () => {
    await act(() => i18n.changeLanguage("fr"));
  });

  it.each([
    ["fr", "person", "Ajouter", "Personne ajoutée : Marie Curie"],
    ["fr", "company", "Ajouter", "Entreprise ajoutée : Marie Curie"],
    ["fr", "action", "Ajouter", "Action ajoutée : Marie Curie"],
    ["fr", "project", "Ajouter", "Projet ajouté : Marie Curie"],
    ["en", "person", "Add", "Person added: Marie Curie"],
    ["en", "company", "Add", "Company added: Marie Curie"],
    ["en", "action", "Add", "Action added: Marie Curie"],
    ["en", "project", "Add", "Project added: Marie Curie"],
  ] as const)("is read out in %s for a %s, by a status that shows nothing", async (language, kind, addLabel, said) => {
    await act(() => i18n.changeLanguage(language));
    renderPage(kind);
    expect(status()).toHaveTextContent(/^$/);
    await add("Marie Curie", addLabel);
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(status()).toHaveTextContent(said);
    expect(status()).toHaveClass("sr-only");
  });

  it("is read out again for a second record of the same name, and not for an edit", async () => {
    renderPage("person");
    await add("Marie Curie", "Ajouter");
    await userEvent.click(screen.getByRole("button", { name: "Ajouter" }));
    // The status empties as a form opens, so the same words come as news once saved.
    expect(status()).toHaveTextContent(/^$/);
    await userEvent.type(within(screen.getByRole("dialog")).getByLabelText("Nom"), "Marie Curie");
    await userEvent.click(within(screen.getByRole("dialog")).getByRole("button", { name: "OK" }));
    await act(async () => {});
    expect(status()).toHaveTextContent("Personne ajoutée : Marie Curie");

    await userEvent.click(screen.getByRole("button", { name: "Modifier la première" }));
    await userEvent.type(within(screen.getByRole("dialog")).getByLabelText("Nom"), " Sklodowska");
    await userEvent.click(within(screen.getByRole("dialog")).getByRole("button", { name: "OK" }));
    await act(async () => {});
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(status()).toHaveTextContent(/^$/);
  });
});
