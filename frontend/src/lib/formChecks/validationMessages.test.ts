import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { i18n } from "../../i18n";
import { installValidationMessages } from "./validationMessages";

let uninstall = () => {};
beforeEach(() => {
  uninstall = installValidationMessages(document, () => i18n.getFixedT(i18n.language));
});
afterEach(async () => {
  uninstall();
  document.body.innerHTML = "";
  await i18n.changeLanguage("fr");
});

function field(attributes: Record<string, string>, value = ""): HTMLInputElement {
  const input = document.createElement("input");
  for (const [name, text] of Object.entries(attributes)) input.setAttribute(name, text);
  input.value = value;
  document.body.append(input);
  return input;
}

describe("validation messages", () => {
  it.each([
    ["an empty required field", { required: "" }, "", "Veuillez renseigner ce champ.", "Please fill out this field."],
    ["a wrong e-mail", { type: "email" }, "marc", "Veuillez saisir une adresse e-mail valide.", "Please enter an email address."],
    ["a number under its range", { type: "number", min: "1" }, "0", "La valeur doit être supérieure ou égale à 1.", "The value must be 1 or more."],
  ])("words %s in the interface's language", async (_, attributes, value, french, english) => {
    const input = field(attributes, value);
    expect(input.checkValidity()).toBe(false);
    expect(input.validationMessage).toBe(french);
    await i18n.changeLanguage("en");
    input.checkValidity();
    expect(input.validationMessage).toBe(english);
  });

  it("never keeps a message once the field is right", () => {
    const input = field({ required: "" });
    input.focus();
    input.checkValidity();
    input.value = "Marc";
    input.dispatchEvent(new Event("input", { bubbles: true }));
    expect(input.checkValidity()).toBe(true);
  });

  it("drops the message of a field whose bubble is not on show once the check is over", async () => {
    const input = field({ required: "" });
    input.checkValidity();
    await new Promise((resolve) => setTimeout(resolve, 0));
    // Filled by the page rather than typed: no input event.
    input.value = "Marc";
    expect(input.checkValidity()).toBe(true);
  });

  it("follows the language in the document's lang attribute", async () => {
    await i18n.changeLanguage("en");
    expect(document.documentElement.lang).toBe("en");
    await i18n.changeLanguage("fr");
    expect(document.documentElement.lang).toBe("fr");
  });
});
