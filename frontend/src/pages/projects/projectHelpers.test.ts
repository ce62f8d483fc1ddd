import { describe, expect, it } from "vitest";
import { i18n } from "../../i18n";
import { makeProject } from "../../test/records";
import { emptyProject, projectFormValues, projectInputFrom } from "./projectFormValues";
import { filterProjects } from "./projectsList";
import { projectStatusLabel } from "./projectStatus";

describe("projectStatusLabel", () => {
  it.each([
    ["Active", "Actif"],
    ["Inactive", "Inactif"],
    ["Paused", "Inactif"],
    ["active", "Inactif"],
  ])("%j reads %j", (status, label) => {
    expect(projectStatusLabel(i18n.t, status)).toBe(label);
  });
});

describe("filterProjects", () => {
  const projects = [
    makeProject({ id: "a", name: "A", status: "Active" }),
    makeProject({ id: "b", name: "B", status: "Paused" }),
    makeProject({ id: "c", name: "C", status: "Inactive" }),
  ];
  it.each([
    ["", ["a", "b", "c"]],
    ["Active", ["a"]],
    ["Inactive", ["c"]],
  ])("status %j keeps %j", (status, ids) => {
    expect(filterProjects(projects, status).map((project) => project.id)).toEqual(ids);
  });
});

describe("project form values", () => {
  it("starts a new project active and unlinked; sends an empty description as null", () => {
    expect(projectInputFrom({ ...emptyProject, name: " Relance " })).toEqual({
      name: " Relance ",
      description: null,
      status: "Active",
      companyIds: [],
    });
  });

  it("passes an edited project's company links and stored status through unchanged", () => {
    const values = projectFormValues(
      makeProject({ id: "x", name: "Salon", status: "Paused", companyIds: ["c1", "c2"], description: null }),
    );
    expect(projectInputFrom(values)).toEqual({
      name: "Salon",
      description: null,
      status: "Paused",
      companyIds: ["c1", "c2"],
    });
  });
});
