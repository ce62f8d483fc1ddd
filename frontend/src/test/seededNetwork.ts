import type { Action, Company, Person, Project } from "../api/types";
import { makeAction, makeCompany, makePerson, makeProject } from "./records";

/** A small generator with a fixed seed (mulberry32): the same network on every run. */
function random(seed: number) {
  let state = seed;
  return () => {
    state = (state + 0x6d2b79f5) | 0;
    let t = Math.imul(state ^ (state >>> 15), 1 | state);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

export interface Network {
  persons: Person[];
  companies: Company[];
  projects: Project[];
  actions: Action[];
}

/**
 * Persons, companies, projects and actions linked at random, with what real
 * data holds: links to records that are gone, a recipient named twice, mutual
 * parents, persons without company, companies without employees.
 */
export function seededNetwork(size: number, seed = 7): Network {
  const next = random(seed);
  const pick = (count: number) => Math.floor(next() * count);
  const maybe = (chance: number, id: () => string) => (next() < chance ? id() : null);
  const personId = () => (next() < 0.05 ? "gone-person" : `p${pick(size)}`);
  const companyCount = Math.max(1, Math.floor(size / 10));
  const companyId = () => (next() < 0.05 ? "gone-company" : `c${pick(companyCount)}`);

  const persons = Array.from({ length: size }, (_, index) =>
    makePerson({
      id: `p${index}`,
      firstName: `Prénom${pick(50)}`,
      lastName: `Nom${index}`,
      role: next() < 0.5 ? "Directrice" : null,
      currentCompanyId: maybe(0.85, companyId),
      primarySourceId: maybe(0.6, personId),
      directManagerId: maybe(0.5, personId),
      secondarySourceIds: Array.from({ length: pick(4) }, personId),
    }),
  );
  const companies = Array.from({ length: companyCount }, (_, index) =>
    makeCompany({ id: `c${index}`, name: `Entreprise ${index}`, parentCompanyId: maybe(0.3, companyId) }),
  );
  const projects = Array.from({ length: Math.max(1, Math.floor(size / 20)) }, (_, index) =>
    makeProject({ id: `j${index}`, name: `Projet ${index}`, companyIds: Array.from({ length: 1 + pick(3) }, companyId) }),
  );
  const actions = Array.from({ length: size * 2 }, (_, index) =>
    makeAction({ id: `a${index}`, title: `Action ${index}`, toPersonIds: Array.from({ length: 1 + pick(3) }, personId) }),
  );
  return { persons, companies, projects, actions };
}
