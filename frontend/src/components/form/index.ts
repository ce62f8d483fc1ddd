export { InputField, TextAreaField, ChoiceField, FormGroup, FormRow, type ChoiceOption } from "./fields";
export { RecordFormFrame, type RecordFormFrameProps } from "./RecordFormFrame";
export { useRecordForm, type RecordFormOptions, type RecordFormState } from "./useRecordForm";
