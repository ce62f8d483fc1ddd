import i18n from "i18next";
import { describe, expect, it } from "vitest";
import { makeAction, makePerson } from "../../test/records";
import { byId } from "../../lib/records";
import { discussionTypeKey, discussionTypeLabel } from "../../lib/discussionTypes";
import { actionInputFrom, initiatorText, recipientsText } from "./actionRules";

const person = (id: string, firstName: string, lastName: string) => makePerson({ id, firstName, lastName });
const people = byId([person("a", "Anne", "A"), person("b", "Bob", "B"), person("c", "Cléa", "C")]);

describe("recipients cell", () => {
  it.each([
    ["no recipient ids", [], "—"],
    ["one", ["a"], "Anne A"],
    ["two", ["a", "b"], "Anne A, Bob B"],
    ["three", ["a", "b", "c"], "Anne A, Bob B +1"],
    ["ids of deleted persons only", ["x", "y"], ""],
    ["a deleted one among them", ["x", "c", "a"], "Cléa C, Anne A"],
  ])("%s", (_case, toPersonIds, text) => {
    expect(recipientsText({ toPersonIds }, people)).toBe(text);
  });
});

describe("discussion type label", () => {
  it.each([
    ["Phone Call", "phone_call", "Appel téléphonique"],
    ["Voice  mail", "voice_mail", "Messagerie vocale"],
    ["meeting", "meeting", "Réunion"],
    ["Fax", "fax", "Fax"],
  ])("%s", (type, key, label) => {
    expect(discussionTypeKey(type)).toBe(key);
    expect(discussionTypeLabel(i18n.t, type)).toBe(label);
  });
});

describe("initiator and stored inputs", () => {
  it("names the profile, else says it is not set", () => {
    expect(initiatorText(i18n.t, { firstName: "Marie", lastName: "", email: "" })).toBe("Marie");
    expect(initiatorText(i18n.t, { firstName: "", lastName: "", email: "m@x" })).toBe("Profil non renseigné");
    expect(initiatorText(i18n.t, undefined)).toBe("Profil non renseigné");
  });

  it("changes only the given members and leaves the completion date alone", () => {
    const action = makeAction({ id: "1", title: "T", preparation: "<p>p</p>", scheduledDate: "2024-01-01T00:00:00.000Z", toPersonIds: ["a"] });
    expect(actionInputFrom(action, { status: "done" })).toEqual({
      title: "T", status: "done", preparation: "<p>p</p>", conclusion: null,
      scheduledDate: "2024-01-01T00:00:00.000Z", completedDate: null, discussionType: null, toPersonIds: ["a"],
    });
  });
});
