import { describe, expect, it } from "vitest";
import type { Person } from "../../api/types";
import { fullName } from "../../lib/format";
import { makeAction, makeCompany, makePerson } from "../../test/records";
import { seededNetwork } from "../../test/seededNetwork";
import { personRelations } from "./personRelations";

describe("personRelations", () => {
  const marie = makePerson({
    id: "m",
    firstName: "Marie",
    lastName: "Curie",
    currentCompanyId: "c1",
    primarySourceId: "gone",
    directManagerId: "h",
    secondarySourceIds: ["p", "gone", "h"],
  });
  const persons = [
    makePerson({ id: "h", firstName: "Henri", lastName: "Becquerel" }),
    marie,
    makePerson({ id: "p", firstName: "Pierre", lastName: "Curie", directManagerId: "m", primarySourceId: "m" }),
    makePerson({ id: "i", firstName: "Irène", lastName: "Curie", directManagerId: "m" }),
  ];
  const companies = [makeCompany({ id: "c1", name: "Institut" })];
  const actions = [
    makeAction({ id: "a1", title: "Appel", toPersonIds: ["p", "m"] }),
    makeAction({ id: "a2", title: "Autre", toPersonIds: ["p"] }),
  ];
  const relations = personRelations(marie, persons, companies, actions);

  it("links both ways, dropping ids that match no record", () => {
    expect(relations.company).toEqual({ id: "c1", name: "Institut" });
    expect(relations.primarySource).toBeNull();
    expect(relations.directManager).toEqual({ id: "h", name: "Henri Becquerel" });
    expect(relations.secondarySources.map((item) => item.name)).toEqual(["Pierre Curie", "Henri Becquerel"]);
    expect(relations.primarySourceFor.map((item) => item.id)).toEqual(["p"]);
    expect(relations.directReports.map((item) => item.id)).toEqual(["p", "i"]);
    expect(relations.actions.map((action) => action.id)).toEqual(["a1"]);
  });
});

describe("personRelations on a seeded network", () => {
  const { persons, companies, actions } = seededNetwork(600);
  const named = (person: Person) => ({ id: person.id, name: fullName(person) });
  // What each card shows, read straight from the lists: the meaning the indexes must keep.
  const byReading = (person: Person) => {
    const find = (id: string | null) => persons.find((other) => other.id === id);
    const company = companies.find((other) => other.id === person.currentCompanyId);
    return {
      company: company ? { id: company.id, name: company.name } : null,
      primarySource: find(person.primarySourceId) ? named(find(person.primarySourceId)!) : null,
      directManager: find(person.directManagerId) ? named(find(person.directManagerId)!) : null,
      secondarySources: person.secondarySourceIds.filter((id) => find(id)).map((id) => named(find(id)!)),
      primarySourceFor: persons.filter((other) => other.primarySourceId === person.id).map(named),
      directReports: persons.filter((other) => other.directManagerId === person.id).map(named),
      actions: actions.filter((action) => action.toPersonIds.includes(person.id)),
    };
  };

  it("gives every person's page the same cards as reading the lists", () => {
    for (const person of persons) expect(personRelations(person, persons, companies, actions)).toEqual(byReading(person));
  });

  it("follows a new version of the persons list", () => {
    const reader = persons.find((person) => person.directManagerId?.startsWith("p"))!;
    expect(personRelations(reader, persons, companies, actions).directManager).not.toBeNull();
    const renamed = persons.map((person) =>
      person.id === reader.directManagerId ? { ...person, lastName: "Renommée" } : person,
    );
    expect(personRelations(reader, renamed, companies, actions).directManager?.name).toMatch(/ Renommée$/);
  });
});
