export { InputField, TextAreaField, ChoiceField, FormGroup, FormRow, type ChoiceOption } from "./fields";
export { RecordFormFrame, type RecordFormFrameProps } from "./RecordFormFrame";
export { useRecordForm, type RecordFormModel, type RecordFormState } from "./useRecordForm";
export { asChoices, companyOptions, personOptions } from "./recordChoices";
