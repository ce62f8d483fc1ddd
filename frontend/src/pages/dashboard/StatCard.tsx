import { Link } from "react-router";

export interface StatCardProps {
  label: string;
  value: number;
  to: string;
}

/** A counter that opens its list page. */
export function StatCard({ label, value, to }: StatCardProps) {
  return (
    <Link to={to} className="card block transition-colors hover:border-lumevrin-400 hover:bg-lumevrin-50">
      <p className="text-xs uppercase text-lumevrin-500">{label}</p>
      <p className="mt-1 text-3xl font-bold text-lumevrin-900">{value}</p>
    </Link>
  );
}
