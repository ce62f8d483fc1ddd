-- Fixed ids and times, so the CSV goldens can be compared byte for byte. Stored values the
-- record commands refuse (a negative number of employees) are seeded here on purpose.
INSERT INTO companies (id, name, website, sector, size, number_of_employees, description, priority,
                       parent_company_id, created_at, updated_at) VALUES
  ('co-acme', 'Acme, Inc.', 'https://acme.example', 'Industry', '50-99', 75,
   'Makes "everything"' || char(10) || 'since 1950', 1, 'co-beta',
   '2024-05-01T10:00:00+00:00', '2024-05-02T08:30:00.25+00:00'),
  ('co-beta', 'beta', NULL, NULL, NULL, NULL, NULL, 3, NULL,
   '2024-05-01T10:00:00+00:00', '2024-05-01T10:00:00+00:00'),
  ('co-debtors', 'Debtors', NULL, NULL, NULL, -12, '', NULL, NULL,
   '2024-05-01T10:00:00+00:00', '2024-05-01T10:00:00+00:00');

INSERT INTO persons (id, first_name, last_name, department, role, mobile_phone, professional_email,
                     other_emails, additional_information, circle_of_relation, current_company_id,
                     primary_source_id, direct_manager_id, created_at, updated_at, birthday) VALUES
  ('p-ada', 'Ada', 'Lovelace', 'R&D', 'Analyst', '+44 20 7946 0000', 'ada@acme.example',
   '["a@x.org","b@y.org"]', 'Notes, with a comma', 2, 'co-acme', NULL, NULL,
   '2024-05-01T10:00:00+00:00', '2024-05-02T08:30:00.25+00:00', '1815-12-10'),
  ('p-charles', 'Charles', 'Babbage', NULL, NULL, NULL, NULL, '[]', NULL, NULL, NULL, 'p-ada', 'p-ada',
   '2024-05-01T10:00:00+00:00', '2024-05-01T10:00:00+00:00', '1791-12-26');
INSERT INTO person_secondary_sources (person_id, source_id) VALUES ('p-charles', 'p-ada');

INSERT INTO actions (id, title, status, preparation, conclusion, scheduled_date, completed_date,
                     discussion_type, created_at, updated_at) VALUES
  ('a-lunch', 'Lunch', 'done', NULL, '<p>Good</p>', '2024-05-20T12:00:00.000Z', '2024-05-20T13:30:00.000Z',
   NULL, '2024-05-01T10:00:00+00:00', '2024-05-01T10:00:00+00:00'),
  ('a-call', 'Call, then "follow up"', 'to do', '<p>Agenda</p>', NULL, '2024-06-01T09:00:00.000Z', NULL,
   'call', '2024-05-01T10:00:00+00:00', '2024-05-01T10:00:00+00:00');
INSERT INTO action_to_persons (action_id, person_id) VALUES ('a-call', 'p-ada'), ('a-call', 'p-charles');

INSERT INTO projects (id, name, description, status, created_at, updated_at) VALUES
  ('pr-zephyr', 'Zephyr', NULL, 'On hold', '2024-05-01T10:00:00+00:00', '2024-05-01T10:00:00+00:00'),
  ('pr-apollo', 'Apollo', 'Line one' || char(10) || 'Line two', 'Active',
   '2024-05-01T10:00:00+00:00', '2024-05-01T10:00:00+00:00');
INSERT INTO project_companies (project_id, company_id) VALUES ('pr-apollo', 'co-acme'), ('pr-apollo', 'co-beta');
