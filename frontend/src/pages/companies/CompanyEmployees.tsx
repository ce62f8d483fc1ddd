import type { Person } from "../../api/types";
import { EmptyNote, RecordNameLink } from "../../components";
import { fullName } from "../../lib/format";

/** The company's employees as links to their pages, each with its role when known. */
export function CompanyEmployees({ employees }: { employees: Person[] }) {
  if (employees.length === 0) return <EmptyNote />;
  return (
    <ul className="grid grid-cols-2 gap-2 text-sm md:grid-cols-3">
      {employees.map((person) => (
        <li key={person.id}>
          <RecordNameLink kind="person" id={person.id}>
            {fullName(person)}
          </RecordNameLink>
          {person.role ? <span className="text-slate-400"> — {person.role}</span> : null}
        </li>
      ))}
    </ul>
  );
}
