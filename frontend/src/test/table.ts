import { screen, within } from "@testing-library/react";

/** The texts of one column (0 = the first) of the table's body rows, top to bottom. */
export const columnTexts = (index = 0) =>
  within(screen.getByRole("table"))
    .getAllByRole("row")
    .slice(1)
    .map((row) => row.querySelectorAll("td")[index]?.textContent);

/** The table row holding the link named `name`, once it shows. */
export const rowWithLink = async (name: string) => (await screen.findByRole("link", { name })).closest("tr")!;

/** The texts of the first `count` cells of a row. */
export const cellTexts = (row: Element, count: number) =>
  [...row.querySelectorAll("td")].slice(0, count).map((cell) => cell.textContent);
