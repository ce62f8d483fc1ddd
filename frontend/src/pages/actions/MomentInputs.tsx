import { useId, useState } from "react";
import { useTranslation } from "react-i18next";
import { localParts, momentOf, type MomentTexts } from "./actionFormValues";

interface MomentInputsProps {
  label: string;
  value: string | null;
  /** A required moment is never cleared: its emptied date input is left to the form's check. */
  required?: boolean;
  onChange: (value: string | null) => void;
}

/**
 * A moment edited in local time: a date input above a time input. The inputs show the texts
 * as typed, not the stored moment read back: a date typed segment by segment passes through
 * values such as the year 0002, and an input given back anything but what it holds starts its
 * segments again. The texts are read from the stored moment only when it changes from outside.
 */
export function MomentInputs({ label, value, required = false, onChange }: MomentInputsProps) {
  const { t } = useTranslation();
  const id = useId();
  const [typed, setTyped] = useState(() => ({ ...localParts(value), moment: value }));
  const shown = typed.moment === value ? typed : { ...localParts(value), moment: value };
  if (shown !== typed) setTyped(shown);

  const edit = (change: Partial<MomentTexts>) => {
    const texts = { date: shown.date, time: shown.time, ...change };
    const moment = momentOf(texts, value, !required);
    // A date that becomes whole beside an empty time shows the time it was given.
    if (change.date !== undefined && texts.time === "") texts.time = localParts(moment).time;
    setTyped({ ...texts, moment });
    if (moment !== value) onChange(moment);
  };

  return (
    <div>
      <label htmlFor={`${id}-date`} className="label">
        {required ? `${label} *` : label}
      </label>
      <div className="space-y-1">
        <input
          id={`${id}-date`}
          type="date"
          className="input"
          required={required}
          value={shown.date}
          onChange={(event) => edit({ date: event.target.value })}
        />
        {/* A time without a date is ignored: the field waits for the date, rather than keep a typed
            value it cannot use and that the engine would hold against the form on saving. */}
        <input
          type="time"
          className="input disabled:cursor-not-allowed disabled:bg-slate-100"
          aria-label={t("assistive.time_of", { name: label })}
          disabled={shown.date === ""}
          value={shown.date === "" ? "" : shown.time}
          onChange={(event) => edit({ time: event.target.value })}
        />
      </div>
    </div>
  );
}
