import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import type { Editor } from "@tiptap/react";
import i18n from "i18next";
import { afterEach, describe, expect, it, vi } from "vitest";
import { RichTextEditor } from "./RichTextEditor";
import { RichTextView } from "./RichTextView";

/** The Tiptap editor behind the writing area, to act as a user's keystrokes would. */
function editorOf(container: HTMLElement): Editor {
  const dom = container.querySelector(".tiptap") as (HTMLElement & { editor?: Editor }) | null;
  if (!dom?.editor) throw new Error("no editor mounted");
  return dom.editor;
}

const toolbarButton = (title: string) => screen.getByRole("button", { name: title });

describe("RichTextEditor", () => {
  afterEach(async () => {
    await i18n.changeLanguage("fr");
  });

  it("reports an emptied document as the empty text", async () => {
    const onChange = vi.fn();
    const { container } = render(<RichTextEditor value="<p>Bonjour</p>" onChange={onChange} />);
    const editor = editorOf(container);
    act(() => {
      editor.chain().focus().selectAll().deleteSelection().run();
    });
    expect(onChange).toHaveBeenLastCalledWith("");
  });

  it("keeps what is typed against an older value, and follows a new one once blurred", async () => {
    const onChange = vi.fn();
    const { container, rerender } = render(<RichTextEditor value="<p>v1</p>" onChange={onChange} />);
    const editor = editorOf(container);
    act(() => {
      // As a click in the writing area would: the focus arrives at once.
      editor.view.focus();
      editor.chain().setTextSelection(3).insertContent(" typed").run();
    });
    expect(editor.isFocused).toBe(true);
    rerender(<RichTextEditor value="<p>v1</p>" onChange={onChange} />);
    expect(editor.getHTML()).toBe("<p>v1 typed</p>");

    act(() => {
      (editor.view.dom as HTMLElement).blur();
    });
    expect(editor.isFocused).toBe(false);
    rerender(<RichTextEditor value="<p>reset</p>" onChange={onChange} />);
    expect(editor.getHTML()).toBe("<p>reset</p>");
    expect(onChange).toHaveBeenLastCalledWith("<p>reset</p>");

    // The owner hears the value in the editor's own form, once.
    rerender(<RichTextEditor value="<b>gras</b>" onChange={onChange} />);
    expect(onChange).toHaveBeenLastCalledWith("<p><strong>gras</strong></p>");
    onChange.mockClear();
    rerender(<RichTextEditor value="<b>gras</b>" onChange={onChange} />);
    expect(onChange).not.toHaveBeenCalled();
  });

  it("enables undo only after the first edit", async () => {
    const { container } = render(<RichTextEditor value="<p>texte</p>" onChange={() => {}} />);
    expect(toolbarButton("Annuler")).toBeDisabled();
    expect(toolbarButton("Retablir")).toBeDisabled();
    act(() => {
      editorOf(container).chain().focus("end").insertContent("!").run();
    });
    await waitFor(() => expect(toolbarButton("Annuler")).toBeEnabled());
    fireEvent.mouseDown(toolbarButton("Annuler"));
    expect(editorOf(container).getHTML()).toBe("<p>texte</p>");
    await waitFor(() => expect(toolbarButton("Retablir")).toBeEnabled());
  });

  it("keeps its French titles in the English interface", async () => {
    await i18n.changeLanguage("en");
    render(<RichTextEditor value="" onChange={() => {}} />);
    const titles = screen.getAllByRole("button").map((button) => button.getAttribute("title"));
    expect(titles).toEqual([
      "Titre 1", "Titre 2", "Gras", "Italique", "Souligne", "Barre", "Lien", "Liste a puces",
      "Liste numerotee", "Aligner a gauche", "Centrer", "Aligner a droite", "Tableau", "Separateur",
      "Annuler", "Retablir",
    ]);
    expect(screen.getByLabelText("Couleur du texte")).toHaveAttribute("type", "color");
    expect(document.querySelector("[data-placeholder]")).toHaveAttribute("data-placeholder", "Ecrire ici...");
  });

  it("exposes the formats and layouts as toggle buttons and the one-shot commands as plain ones", () => {
    render(<RichTextEditor value="<p>mot</p>" onChange={() => {}} />);
    const pressed = Object.fromEntries(
      screen.getAllByRole("button").map((button) => [button.getAttribute("title"), button.getAttribute("aria-pressed")]),
    );
    expect(pressed).toEqual({
      "Titre 1": "false", "Titre 2": "false", Gras: "false", Italique: "false", Souligne: "false", Barre: "false",
      Lien: "false", "Liste a puces": "false", "Liste numerotee": "false", "Aligner a gauche": "false",
      Centrer: "false", "Aligner a droite": "false", Tableau: null, Separateur: null, Annuler: null, Retablir: null,
    });
  });

  it("names its writing area by the label given, and takes the focus at the end of its text when asked", async () => {
    render(<RichTextEditor value="<p>Ordre du jour</p>" onChange={() => {}} label="Préparation" autoFocus />);
    const area = screen.getByRole("textbox", { name: "Préparation" });
    await waitFor(() => expect(area).toHaveFocus());
  });

  // A form's editors are read as soon as the form shows: a name given once the editor is
  // drawn (an effect, an option set after creation) would leave a nameless text box a moment.
  it("carries its name from the moment its writing area enters the page", async () => {
    const changes: { added: boolean; label: string | null; before?: string | null }[] = [];
    const watch = new MutationObserver((records) => {
      for (const record of records) {
        if (record.type === "attributes" && (record.target as Element).matches(".tiptap")) {
          changes.push({ added: false, label: (record.target as Element).getAttribute("aria-label"), before: record.oldValue });
        }
        for (const node of record.addedNodes) {
          if (!(node instanceof Element)) continue;
          for (const area of [node, ...node.querySelectorAll(".tiptap")].filter((element) => element.matches(".tiptap"))) {
            changes.push({ added: true, label: area.getAttribute("aria-label") });
          }
        }
      }
    });
    watch.observe(document.body, { subtree: true, childList: true, attributes: true, attributeFilter: ["aria-label"], attributeOldValue: true });
    render(
      <>
        <RichTextEditor value="" onChange={() => {}} label="Préparation" />
        <RichTextEditor value="" onChange={() => {}} label="Conclusion" />
      </>,
    );
    await screen.findByRole("textbox", { name: "Conclusion" });
    await act(async () => {});
    changes.push(...watch.takeRecords().map(() => ({ added: false, label: "unread" })));
    watch.disconnect();
    // Each area enters with its name, every time it is put in place (the view moves it once drawn).
    const entered = changes.filter((change) => change.added).map((change) => change.label);
    expect(new Set(entered)).toEqual(new Set(["Préparation", "Conclusion"]));
    // Never taken away nor given late.
    expect(changes.filter((change) => !change.added)).toEqual([]);
  });

  it("applies a toolbar command to the selection and highlights it", async () => {
    const onChange = vi.fn();
    const { container } = render(<RichTextEditor value="<p>mot</p>" onChange={onChange} />);
    act(() => {
      editorOf(container).chain().focus().selectAll().run();
    });
    fireEvent.mouseDown(toolbarButton("Gras"));
    expect(onChange).toHaveBeenLastCalledWith("<p><strong>mot</strong></p>");
    await waitFor(() => expect(toolbarButton("Gras")).toHaveAttribute("aria-pressed", "true"));
    fireEvent.input(screen.getByLabelText("Couleur du texte"), { target: { value: "#ff0000" } });
    expect(screen.getByText("mot").closest("span")).toHaveStyle({ color: "#ff0000" });
    expect(onChange.mock.lastCall?.[0]).toMatch(/^<p><span style="color: [^"]+"><strong>mot<\/strong><\/span><\/p>$/);
  });

  it.each([
    ["an empty answer removes the link", "", "<p>voir le site</p>"],
    ["cancelling keeps it", null, '<p>voir <a target="_blank" rel="noopener noreferrer nofollow" href="https://a.fr">le</a> site</p>'],
    ["another address replaces it", "https://b.fr", '<p>voir <a target="_blank" rel="noopener noreferrer nofollow" href="https://b.fr">le</a> site</p>'],
  ])("link prompt: %s", (_case, answer, html) => {
    const prompt = vi.spyOn(window, "prompt").mockReturnValue(answer);
    const linked = '<p>voir <a href="https://a.fr" target="_blank">le</a> site</p>';
    const { container } = render(<RichTextEditor value={linked} onChange={() => {}} />);
    const editor = editorOf(container);
    act(() => {
      // The cursor inside the linked word, nothing selected.
      editor.chain().focus().setTextSelection(7).run();
    });
    fireEvent.mouseDown(toolbarButton("Lien"));
    expect(prompt).toHaveBeenCalledWith("URL", "https://a.fr");
    expect(editor.getHTML()).toBe(html);
  });
});

describe("RichTextView", () => {
  it.each([
    ["nothing", undefined],
    ["the empty text", ""],
  ])("shows a hyphen for %s", (_case, html) => {
    render(<RichTextView html={html} />);
    expect(screen.getByText("-")).toHaveClass("text-slate-400");
  });

  it("strips scripts, handlers and script addresses and keeps styles", () => {
    const { container } = render(
      <RichTextView
        html={
          '<p style="text-align: center">ok<script>window.bad = 1</script></p>' +
          '<img src="x" onerror="window.bad = 1"><a href="javascript:alert(1)">lien</a>' +
          '<p><span style="color: #ff0000">rouge</span></p>'
        }
      />,
    );
    expect(container.querySelector("script")).toBeNull();
    expect(container.querySelector("img")).not.toHaveAttribute("onerror");
    expect(screen.getByText("lien")).not.toHaveAttribute("href");
    expect(screen.getByText("ok")).toHaveStyle({ textAlign: "center" });
    expect(screen.getByText("rouge")).toHaveAttribute("style", "color: #ff0000");
    expect(container.firstElementChild).toHaveClass("prose", "prose-sm", "max-w-none");
  });

  it("keeps only colour and alignment styles, drops classes and is clipped to its card", () => {
    const { container } = render(
      <RichTextView
        html={
          '<div class="fixed inset-0" style="position:fixed; inset:0; z-index:2147483647; color: red">' +
          '<a href="https://evil.example">cover</a></div>' +
          '<p style="TEXT-ALIGN: right;width:100vw">droite</p>' +
          '<span style="background-color: #ff0; posit\\ion: fixed">fond</span>'
        }
      />,
    );
    expect(screen.getByText("cover").parentElement).toHaveAttribute("style", "color: red");
    expect(screen.getByText("cover").parentElement).not.toHaveAttribute("class");
    expect(screen.getByText("droite")).toHaveAttribute("style", "TEXT-ALIGN: right");
    expect(screen.getByText("fond")).toHaveAttribute("style", "background-color: #ff0");
    expect(container.firstElementChild).toHaveClass("[contain:paint]");
  });

  it("lets nothing reach the top layer: no popover, no button that opens one, no open dialog", () => {
    const { container } = render(
      <RichTextView
        html={
          '<button popovertarget="pp" popovertargetaction="show">ouvrir</button>' +
          '<div id="pp" popover="manual">couvre</div><dialog open>boîte</dialog>'
        }
      />,
    );
    expect(screen.getByText("ouvrir")).not.toHaveAttribute("popovertarget");
    expect(screen.getByText("ouvrir")).not.toHaveAttribute("popovertargetaction");
    expect(screen.getByText("couvre")).not.toHaveAttribute("popover");
    expect(container.querySelector("dialog")).not.toHaveAttribute("open");
  });

  it("keeps a new-window target and makes its rel safe", () => {
    render(
      <RichTextView
        html={'<a href="https://a.fr" target="_blank" rel="opener">a</a> <a href="https://b.fr" target="_self" rel="next">b</a>'}
      />,
    );
    expect(screen.getByText("a")).toHaveAttribute("target", "_blank");
    expect(screen.getByText("a")).toHaveAttribute("rel", "noopener noreferrer");
    expect(screen.getByText("b")).toHaveAttribute("rel", "next");
  });
});
