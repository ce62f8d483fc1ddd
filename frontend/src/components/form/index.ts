export { InputField, TextAreaField, ChoiceField, FormGroup, FormRow, type ChoiceOption } from "./fields";
export { RecordFormFrame, type RecordFormFrameProps } from "./RecordFormFrame";
export { useRecordForm, type RecordFormModel, type RecordFormState } from "./useRecordForm";
export { companyOptions, personOptions, projectOptions } from "./recordChoices";
export { RecordChoiceField, type RecordChoiceFieldProps } from "./RecordChoiceField";
export { MultiChoiceField, type MultiChoiceFieldProps } from "./MultiChoiceField";
