import { screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";

// A choice of one record opens on a click on its button, named by its label and then the
// chosen entry, and lists its entries as the options of a list box, "—" first.

const choiceButton = (label: string) =>
  screen.getByRole("button", { name: (name) => name.startsWith(`${label} `) });

/**
 * The entries the choice labelled `label` offers (as far as its window draws
 * them), once the entry named `awaited` is there when one is given.
 */
export async function choiceTexts(label: string, awaited?: string): Promise<(string | null | undefined)[]> {
  await userEvent.click(choiceButton(label));
  const list = within(choiceButton(label).parentElement!);
  if (awaited !== undefined) await list.findByRole("option", { name: awaited });
  const texts = list.getAllByRole("option").map((option) => option.textContent);
  await userEvent.click(choiceButton(label));
  return texts;
}

/** Picks the entry named `name` in the choice labelled `label`. */
export async function chooseRecord(label: string, name: string) {
  await userEvent.click(choiceButton(label));
  await userEvent.click(await within(choiceButton(label).parentElement!).findByRole("option", { name }));
}
