import { describe, expect, it } from "vitest";
import { makeAction, makeCompany, makePerson } from "../../test/records";
import { byId } from "../../lib/records";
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
  const relations = personRelations(marie, byId(persons), persons, byId(companies), actions);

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
