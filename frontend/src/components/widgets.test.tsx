import { render, screen } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { Badge } from "./Badge";
import { EmptyState } from "./EmptyState";
import { PageHeader } from "./PageHeader";

describe("PageHeader", () => {
  it("renders only the heading without subtitle and actions", () => {
    const { container } = render(<PageHeader title="Personnes" />);
    expect(screen.getByRole("heading", { level: 1, name: "Personnes" })).toBeInTheDocument();
    expect(container.querySelectorAll("p")).toHaveLength(0);
    expect(container.firstElementChild?.children).toHaveLength(1);
  });

  it("renders the subtitle and the actions when given", () => {
    render(<PageHeader title="T" subtitle="Sous-titre" actions={<button>Ajouter</button>} />);
    expect(screen.getByText("Sous-titre")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Ajouter" })).toBeInTheDocument();
  });
});

describe("Badge", () => {
  it.each([
    [undefined, "bg-slate-100 text-slate-700"],
    ["amber", "bg-amber-100 text-amber-800"],
    ["violet", "bg-violet-100 text-violet-700"],
  ] as const)("with tone %s has %s", (tone, classes) => {
    render(<Badge tone={tone}>x</Badge>);
    expect(screen.getByText("x")).toHaveClass("badge", ...classes.split(" "));
  });
});

describe("EmptyState", () => {
  it("shows the title, and the description only when given", () => {
    const { rerender } = render(<EmptyState title="Rien à afficher" />);
    expect(screen.getByText("Rien à afficher")).toBeInTheDocument();
    rerender(<EmptyState title="Rien" description="Ajoutez une personne" action={<button>Ajouter</button>} />);
    expect(screen.getByText("Ajoutez une personne")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Ajouter" })).toBeInTheDocument();
  });
});
