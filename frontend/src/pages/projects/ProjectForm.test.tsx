import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import { makeProject } from "../../test/records";
import { ProjectForm } from "./ProjectForm";

function renderForm(props: Partial<Parameters<typeof ProjectForm>[0]> = {}) {
  const onSubmit = vi.fn();
  render(<ProjectForm onSubmit={onSubmit} onCancel={() => {}} submitting={false} {...props} />);
  return onSubmit;
}

describe("ProjectForm", () => {
  it("offers the two statuses without an empty entry and sends a new project as active", async () => {
    const onSubmit = renderForm();
    const status = screen.getByLabelText("Statut");
    expect(within(status).getAllByRole("option").map((option) => option.textContent)).toEqual(["Actif", "Inactif"]);
    await userEvent.type(screen.getByLabelText("Nom *"), "Relance");
    await userEvent.click(screen.getByRole("button", { name: "Enregistrer" }));
    expect(onSubmit).toHaveBeenCalledWith({ name: "Relance", description: null, status: "Active", companyIds: [] });
  });

  it("keeps an edited project's company links when its description changes", async () => {
    const onSubmit = renderForm({
      initial: makeProject({ id: "x", name: "Salon", status: "Inactive", companyIds: ["c1", "c2"] }),
    });
    expect(screen.getByLabelText<HTMLSelectElement>("Statut").value).toBe("Inactive");
    await userEvent.type(screen.getByLabelText("Description"), "Stand B12");
    await userEvent.click(screen.getByRole("button", { name: "Enregistrer" }));
    expect(onSubmit).toHaveBeenCalledWith({
      name: "Salon",
      description: "Stand B12",
      status: "Inactive",
      companyIds: ["c1", "c2"],
    });
  });

  it("does not send without a name", async () => {
    const onSubmit = renderForm();
    await userEvent.click(screen.getByRole("button", { name: "Enregistrer" }));
    expect(onSubmit).not.toHaveBeenCalled();
  });
});
