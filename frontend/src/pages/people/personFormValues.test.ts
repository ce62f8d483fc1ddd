import { describe, expect, it } from "vitest";
import { makePerson } from "../../test/records";
import { candidatePersons, emptyPerson, parseOtherEmails, personFormValues, personInputFrom } from "./personFormValues";

describe("parseOtherEmails", () => {
  it.each([
    ["a@x.fr\n\n  b@y.fr  ", ["a@x.fr", "b@y.fr"]],
    ["a@x.fr\r\nb@y.fr\n", ["a@x.fr", "b@y.fr"]],
    ["  \n \n", []],
    ["", []],
  ])("%j gives %j", (text, list) => {
    expect(parseOtherEmails(text)).toEqual(list);
  });
});

describe("personInputFrom", () => {
  it("sends empty optional texts as null and names as typed", () => {
    const input = personInputFrom({ ...emptyPerson, firstName: " Ana", lastName: "   ", role: "   " });
    expect(input).toEqual({
      ...emptyPerson,
      firstName: " Ana",
      lastName: "   ",
      role: "   ",
      department: null,
      mobilePhone: null,
      professionalEmail: null,
      additionalInformation: null,
    });
    expect(Object.keys(input)).toHaveLength(14);
  });

  it("takes exactly the 14 input members of a stored person", () => {
    const values = personFormValues(makePerson({ id: "p1", firstName: "Ana", role: null, circleOfRelation: 2 }));
    expect(Object.keys(values).sort()).toEqual(Object.keys(emptyPerson).sort());
    expect(values.role).toBe("");
    expect(values.circleOfRelation).toBe(2);
  });
});

describe("candidatePersons", () => {
  const persons = [makePerson({ id: "a" }), makePerson({ id: "b" })];
  it("leaves out the person being edited and keeps everyone for a new person", () => {
    expect(candidatePersons(persons, "a").map((p) => p.id)).toEqual(["b"]);
    expect(candidatePersons(persons, undefined)).toBe(persons);
  });
});
