#pragma once

// The 297 parameters of the multiband compressor, transcribed by hand from the
// parameter table: slot;identifier;display name;label;steps;min;max;default;log.
inline const char* const bandeonParameterTable = R"table(
0;XFreq1;XFreq1;Hz;14971;30;15000;1000;1
1;XEnable1;XEnable1;;2;0;1;0;0
2;XFreq2;XFreq2;Hz;14971;30;15000;2000;1
3;XEnable2;XEnable2;;2;0;1;0;0
4;XFreq3;XFreq3;Hz;14971;30;15000;3000;1
5;XEnable3;XEnable3;;2;0;1;0;0
6;XFreq4;XFreq4;Hz;14971;30;15000;4000;1
7;XEnable4;XEnable4;;2;0;1;0;0
8;XFreq5;XFreq5;Hz;14971;30;15000;5000;1
9;XEnable5;XEnable5;;2;0;1;0;0
10;XFreq6;XFreq6;Hz;14971;30;15000;6000;1
11;XEnable6;XEnable6;;2;0;1;0;0
12;XFreq7;XFreq7;Hz;14971;30;15000;7000;1
13;XEnable7;XEnable7;;2;0;1;0;0
14;XFreq8;XFreq8;Hz;14971;30;15000;8000;1
15;XEnable8;XEnable8;;2;0;1;0;0
16;XFreq9;XFreq9;Hz;14971;30;15000;9000;1
17;XEnable9;XEnable9;;2;0;1;0;0
18;XFreq10;XFreq10;Hz;14971;30;15000;10000;1
19;XEnable10;XEnable10;;2;0;1;0;0
20;XFreq11;XFreq11;Hz;14971;30;15000;11000;1
21;XEnable11;XEnable11;;2;0;1;0;0
22;Makeup1;Makeup1;dB;601;-40;20;0;0
23;Attack1;Attack1;ms;5000;0.1;500;3;1
24;Release1;Release1;ms;971;30;1000;100;1
25;AutoRel1;AutoRel1;;2;0;1;1;0
26;Curve1;Curve1;;2;0;1;0;0
27;Enable1;Enable1;;2;0;1;1;0
28;MidSide1;MidSide1;%;201;-100;100;0;0
29;SatAmount1;Saturation amount1;%;201;-100;100;0;0
30;SatDrive1;Saturation drive1;dB;801;-40;40;0;0
31;ExtSideChain1;External side chain1;;2;0;1;0;0
32;Thrb1c1;Thrb1c1;dB;601;-60;0;-20;0
33;Ratb1c1;Ratb1c1;;191;1;20;1;1
34;Rngb1c1;Rngb1c1;dB;401;0;40;20;0
35;Modb1c1;Modb1c1;;2;0;1;0;0
36;Kneb1c1;Kneb1c1;dB;201;0;20;3;0
37;Thrb1c2;Thrb1c2;dB;601;-60;0;-40;0
38;Ratb1c2;Ratb1c2;;191;1;20;1;1
39;Rngb1c2;Rngb1c2;dB;401;0;40;10;0
40;Modb1c2;Modb1c2;;2;0;1;1;0
41;Kneb1c2;Kneb1c2;dB;201;0;20;3;0
42;Makeup2;Makeup2;dB;601;-40;20;0;0
43;Attack2;Attack2;ms;5000;0.1;500;3;1
44;Release2;Release2;ms;971;30;1000;100;1
45;AutoRel2;AutoRel2;;2;0;1;1;0
46;Curve2;Curve2;;2;0;1;0;0
47;Enable2;Enable2;;2;0;1;1;0
48;MidSide2;MidSide2;%;201;-100;100;0;0
49;SatAmount2;Saturation amount2;%;201;-100;100;0;0
50;SatDrive2;Saturation drive2;dB;801;-40;40;0;0
51;ExtSideChain2;External side chain2;;2;0;1;0;0
52;Thrb2c1;Thrb2c1;dB;601;-60;0;-20;0
53;Ratb2c1;Ratb2c1;;191;1;20;1;1
54;Rngb2c1;Rngb2c1;dB;401;0;40;20;0
55;Modb2c1;Modb2c1;;2;0;1;0;0
56;Kneb2c1;Kneb2c1;dB;201;0;20;3;0
57;Thrb2c2;Thrb2c2;dB;601;-60;0;-40;0
58;Ratb2c2;Ratb2c2;;191;1;20;1;1
59;Rngb2c2;Rngb2c2;dB;401;0;40;10;0
60;Modb2c2;Modb2c2;;2;0;1;1;0
61;Kneb2c2;Kneb2c2;dB;201;0;20;3;0
62;Makeup3;Makeup3;dB;601;-40;20;0;0
63;Attack3;Attack3;ms;5000;0.1;500;3;1
64;Release3;Release3;ms;971;30;1000;100;1
65;AutoRel3;AutoRel3;;2;0;1;1;0
66;Curve3;Curve3;;2;0;1;0;0
67;Enable3;Enable3;;2;0;1;1;0
68;MidSide3;MidSide3;%;201;-100;100;0;0
69;SatAmount3;Saturation amount3;%;201;-100;100;0;0
70;SatDrive3;Saturation drive3;dB;801;-40;40;0;0
71;ExtSideChain3;External side chain3;;2;0;1;0;0
72;Thrb3c1;Thrb3c1;dB;601;-60;0;-20;0
73;Ratb3c1;Ratb3c1;;191;1;20;1;1
74;Rngb3c1;Rngb3c1;dB;401;0;40;20;0
75;Modb3c1;Modb3c1;;2;0;1;0;0
76;Kneb3c1;Kneb3c1;dB;201;0;20;3;0
77;Thrb3c2;Thrb3c2;dB;601;-60;0;-40;0
78;Ratb3c2;Ratb3c2;;191;1;20;1;1
79;Rngb3c2;Rngb3c2;dB;401;0;40;10;0
80;Modb3c2;Modb3c2;;2;0;1;1;0
81;Kneb3c2;Kneb3c2;dB;201;0;20;3;0
82;Makeup4;Makeup4;dB;601;-40;20;0;0
83;Attack4;Attack4;ms;5000;0.1;500;3;1
84;Release4;Release4;ms;971;30;1000;100;1
85;AutoRel4;AutoRel4;;2;0;1;1;0
86;Curve4;Curve4;;2;0;1;0;0
87;Enable4;Enable4;;2;0;1;1;0
88;MidSide4;MidSide4;%;201;-100;100;0;0
89;SatAmount4;Saturation amount4;%;201;-100;100;0;0
90;SatDrive4;Saturation drive4;dB;801;-40;40;0;0
91;ExtSideChain4;External side chain4;;2;0;1;0;0
92;Thrb4c1;Thrb4c1;dB;601;-60;0;-20;0
93;Ratb4c1;Ratb4c1;;191;1;20;1;1
94;Rngb4c1;Rngb4c1;dB;401;0;40;20;0
95;Modb4c1;Modb4c1;;2;0;1;0;0
96;Kneb4c1;Kneb4c1;dB;201;0;20;3;0
97;Thrb4c2;Thrb4c2;dB;601;-60;0;-40;0
98;Ratb4c2;Ratb4c2;;191;1;20;1;1
99;Rngb4c2;Rngb4c2;dB;401;0;40;10;0
100;Modb4c2;Modb4c2;;2;0;1;1;0
101;Kneb4c2;Kneb4c2;dB;201;0;20;3;0
102;Makeup5;Makeup5;dB;601;-40;20;0;0
103;Attack5;Attack5;ms;5000;0.1;500;3;1
104;Release5;Release5;ms;971;30;1000;100;1
105;AutoRel5;AutoRel5;;2;0;1;1;0
106;Curve5;Curve5;;2;0;1;0;0
107;Enable5;Enable5;;2;0;1;1;0
108;MidSide5;MidSide5;%;201;-100;100;0;0
109;SatAmount5;Saturation amount5;%;201;-100;100;0;0
110;SatDrive5;Saturation drive5;dB;801;-40;40;0;0
111;ExtSideChain5;External side chain5;;2;0;1;0;0
112;Thrb5c1;Thrb5c1;dB;601;-60;0;-20;0
113;Ratb5c1;Ratb5c1;;191;1;20;1;1
114;Rngb5c1;Rngb5c1;dB;401;0;40;20;0
115;Modb5c1;Modb5c1;;2;0;1;0;0
116;Kneb5c1;Kneb5c1;dB;201;0;20;3;0
117;Thrb5c2;Thrb5c2;dB;601;-60;0;-40;0
118;Ratb5c2;Ratb5c2;;191;1;20;1;1
119;Rngb5c2;Rngb5c2;dB;401;0;40;10;0
120;Modb5c2;Modb5c2;;2;0;1;1;0
121;Kneb5c2;Kneb5c2;dB;201;0;20;3;0
122;Makeup6;Makeup6;dB;601;-40;20;0;0
123;Attack6;Attack6;ms;5000;0.1;500;3;1
124;Release6;Release6;ms;971;30;1000;100;1
125;AutoRel6;AutoRel6;;2;0;1;1;0
126;Curve6;Curve6;;2;0;1;0;0
127;Enable6;Enable6;;2;0;1;1;0
128;MidSide6;MidSide6;%;201;-100;100;0;0
129;SatAmount6;Saturation amount6;%;201;-100;100;0;0
130;SatDrive6;Saturation drive6;dB;801;-40;40;0;0
131;ExtSideChain6;External side chain6;;2;0;1;0;0
132;Thrb6c1;Thrb6c1;dB;601;-60;0;-20;0
133;Ratb6c1;Ratb6c1;;191;1;20;1;1
134;Rngb6c1;Rngb6c1;dB;401;0;40;20;0
135;Modb6c1;Modb6c1;;2;0;1;0;0
136;Kneb6c1;Kneb6c1;dB;201;0;20;3;0
137;Thrb6c2;Thrb6c2;dB;601;-60;0;-40;0
138;Ratb6c2;Ratb6c2;;191;1;20;1;1
139;Rngb6c2;Rngb6c2;dB;401;0;40;10;0
140;Modb6c2;Modb6c2;;2;0;1;1;0
141;Kneb6c2;Kneb6c2;dB;201;0;20;3;0
142;Makeup7;Makeup7;dB;601;-40;20;0;0
143;Attack7;Attack7;ms;5000;0.1;500;3;1
144;Release7;Release7;ms;971;30;1000;100;1
145;AutoRel7;AutoRel7;;2;0;1;1;0
146;Curve7;Curve7;;2;0;1;0;0
147;Enable7;Enable7;;2;0;1;1;0
148;MidSide7;MidSide7;%;201;-100;100;0;0
149;SatAmount7;Saturation amount7;%;201;-100;100;0;0
150;SatDrive7;Saturation drive7;dB;801;-40;40;0;0
151;ExtSideChain7;External side chain7;;2;0;1;0;0
152;Thrb7c1;Thrb7c1;dB;601;-60;0;-20;0
153;Ratb7c1;Ratb7c1;;191;1;20;1;1
154;Rngb7c1;Rngb7c1;dB;401;0;40;20;0
155;Modb7c1;Modb7c1;;2;0;1;0;0
156;Kneb7c1;Kneb7c1;dB;201;0;20;3;0
157;Thrb7c2;Thrb7c2;dB;601;-60;0;-40;0
158;Ratb7c2;Ratb7c2;;191;1;20;1;1
159;Rngb7c2;Rngb7c2;dB;401;0;40;10;0
160;Modb7c2;Modb7c2;;2;0;1;1;0
161;Kneb7c2;Kneb7c2;dB;201;0;20;3;0
162;Makeup8;Makeup8;dB;601;-40;20;0;0
163;Attack8;Attack8;ms;5000;0.1;500;3;1
164;Release8;Release8;ms;971;30;1000;100;1
165;AutoRel8;AutoRel8;;2;0;1;1;0
166;Curve8;Curve8;;2;0;1;0;0
167;Enable8;Enable8;;2;0;1;1;0
168;MidSide8;MidSide8;%;201;-100;100;0;0
169;SatAmount8;Saturation amount8;%;201;-100;100;0;0
170;SatDrive8;Saturation drive8;dB;801;-40;40;0;0
171;ExtSideChain8;External side chain8;;2;0;1;0;0
172;Thrb8c1;Thrb8c1;dB;601;-60;0;-20;0
173;Ratb8c1;Ratb8c1;;191;1;20;1;1
174;Rngb8c1;Rngb8c1;dB;401;0;40;20;0
175;Modb8c1;Modb8c1;;2;0;1;0;0
176;Kneb8c1;Kneb8c1;dB;201;0;20;3;0
177;Thrb8c2;Thrb8c2;dB;601;-60;0;-40;0
178;Ratb8c2;Ratb8c2;;191;1;20;1;1
179;Rngb8c2;Rngb8c2;dB;401;0;40;10;0
180;Modb8c2;Modb8c2;;2;0;1;1;0
181;Kneb8c2;Kneb8c2;dB;201;0;20;3;0
182;Makeup9;Makeup9;dB;601;-40;20;0;0
183;Attack9;Attack9;ms;5000;0.1;500;3;1
184;Release9;Release9;ms;971;30;1000;100;1
185;AutoRel9;AutoRel9;;2;0;1;1;0
186;Curve9;Curve9;;2;0;1;0;0
187;Enable9;Enable9;;2;0;1;1;0
188;MidSide9;MidSide9;%;201;-100;100;0;0
189;SatAmount9;Saturation amount9;%;201;-100;100;0;0
190;SatDrive9;Saturation drive9;dB;801;-40;40;0;0
191;ExtSideChain9;External side chain9;;2;0;1;0;0
192;Thrb9c1;Thrb9c1;dB;601;-60;0;-20;0
193;Ratb9c1;Ratb9c1;;191;1;20;1;1
194;Rngb9c1;Rngb9c1;dB;401;0;40;20;0
195;Modb9c1;Modb9c1;;2;0;1;0;0
196;Kneb9c1;Kneb9c1;dB;201;0;20;3;0
197;Thrb9c2;Thrb9c2;dB;601;-60;0;-40;0
198;Ratb9c2;Ratb9c2;;191;1;20;1;1
199;Rngb9c2;Rngb9c2;dB;401;0;40;10;0
200;Modb9c2;Modb9c2;;2;0;1;1;0
201;Kneb9c2;Kneb9c2;dB;201;0;20;3;0
202;Makeup10;Makeup10;dB;601;-40;20;0;0
203;Attack10;Attack10;ms;5000;0.1;500;3;1
204;Release10;Release10;ms;971;30;1000;100;1
205;AutoRel10;AutoRel10;;2;0;1;1;0
206;Curve10;Curve10;;2;0;1;0;0
207;Enable10;Enable10;;2;0;1;1;0
208;MidSide10;MidSide10;%;201;-100;100;0;0
209;SatAmount10;Saturation amount10;%;201;-100;100;0;0
210;SatDrive10;Saturation drive10;dB;801;-40;40;0;0
211;ExtSideChain10;External side chain10;;2;0;1;0;0
212;Thrb10c1;Thrb10c1;dB;601;-60;0;-20;0
213;Ratb10c1;Ratb10c1;;191;1;20;1;1
214;Rngb10c1;Rngb10c1;dB;401;0;40;20;0
215;Modb10c1;Modb10c1;;2;0;1;0;0
216;Kneb10c1;Kneb10c1;dB;201;0;20;3;0
217;Thrb10c2;Thrb10c2;dB;601;-60;0;-40;0
218;Ratb10c2;Ratb10c2;;191;1;20;1;1
219;Rngb10c2;Rngb10c2;dB;401;0;40;10;0
220;Modb10c2;Modb10c2;;2;0;1;1;0
221;Kneb10c2;Kneb10c2;dB;201;0;20;3;0
222;Makeup11;Makeup11;dB;601;-40;20;0;0
223;Attack11;Attack11;ms;5000;0.1;500;3;1
224;Release11;Release11;ms;971;30;1000;100;1
225;AutoRel11;AutoRel11;;2;0;1;1;0
226;Curve11;Curve11;;2;0;1;0;0
227;Enable11;Enable11;;2;0;1;1;0
228;MidSide11;MidSide11;%;201;-100;100;0;0
229;SatAmount11;Saturation amount11;%;201;-100;100;0;0
230;SatDrive11;Saturation drive11;dB;801;-40;40;0;0
231;ExtSideChain11;External side chain11;;2;0;1;0;0
232;Thrb11c1;Thrb11c1;dB;601;-60;0;-20;0
233;Ratb11c1;Ratb11c1;;191;1;20;1;1
234;Rngb11c1;Rngb11c1;dB;401;0;40;20;0
235;Modb11c1;Modb11c1;;2;0;1;0;0
236;Kneb11c1;Kneb11c1;dB;201;0;20;3;0
237;Thrb11c2;Thrb11c2;dB;601;-60;0;-40;0
238;Ratb11c2;Ratb11c2;;191;1;20;1;1
239;Rngb11c2;Rngb11c2;dB;401;0;40;10;0
240;Modb11c2;Modb11c2;;2;0;1;1;0
241;Kneb11c2;Kneb11c2;dB;201;0;20;3;0
242;Makeup12;Makeup12;dB;601;-40;20;0;0
243;Attack12;Attack12;ms;5000;0.1;500;3;1
244;Release12;Release12;ms;971;30;1000;100;1
245;AutoRel12;AutoRel12;;2;0;1;1;0
246;Curve12;Curve12;;2;0;1;0;0
247;Enable12;Enable12;;2;0;1;1;0
248;MidSide12;MidSide12;%;201;-100;100;0;0
249;SatAmount12;Saturation amount12;%;201;-100;100;0;0
250;SatDrive12;Saturation drive12;dB;801;-40;40;0;0
251;ExtSideChain12;External side chain12;;2;0;1;0;0
252;Thrb12c1;Thrb12c1;dB;601;-60;0;-20;0
253;Ratb12c1;Ratb12c1;;191;1;20;1;1
254;Rngb12c1;Rngb12c1;dB;401;0;40;20;0
255;Modb12c1;Modb12c1;;2;0;1;0;0
256;Kneb12c1;Kneb12c1;dB;201;0;20;3;0
257;Thrb12c2;Thrb12c2;dB;601;-60;0;-40;0
258;Ratb12c2;Ratb12c2;;191;1;20;1;1
259;Rngb12c2;Rngb12c2;dB;401;0;40;10;0
260;Modb12c2;Modb12c2;;2;0;1;1;0
261;Kneb12c2;Kneb12c2;dB;201;0;20;3;0
262;Audition;Audition;;13;-1;11;-1;0
263;SelectedBand;Selected band;;12;0;11;0;0
264;Filterbank;Filterbank;;2;0;1;1;0
265;Bypass;Bypass;;2;0;1;0;0
266;InputGain;InputGain;dB;601;-30;30;0;0
267;OutputGain;OutputGain;dB;601;-30;30;0;0
268;Amount;Amount;%;101;0;100;100;0
269;HqMode;HqMode;;2;0;1;0;0
270;SpectrumAnalyzerMode;Analyzer mode;;5;0;4;0;0
271;LimiterEnable;Limiter;;2;0;1;0;0
272;ComDrive1;Comp drive1;dB;401;-20;20;0;0
273;ComLink1;Comp band link1;%;201;-100;100;0;0
274;ComDrive2;Comp drive2;dB;401;-20;20;0;0
275;ComLink2;Comp band link2;%;201;-100;100;0;0
276;ComDrive3;Comp drive3;dB;401;-20;20;0;0
277;ComLink3;Comp band link3;%;201;-100;100;0;0
278;ComDrive4;Comp drive4;dB;401;-20;20;0;0
279;ComLink4;Comp band link4;%;201;-100;100;0;0
280;ComDrive5;Comp drive5;dB;401;-20;20;0;0
281;ComLink5;Comp band link5;%;201;-100;100;0;0
282;ComDrive6;Comp drive6;dB;401;-20;20;0;0
283;ComLink6;Comp band link6;%;201;-100;100;0;0
284;ComDrive7;Comp drive7;dB;401;-20;20;0;0
285;ComLink7;Comp band link7;%;201;-100;100;0;0
286;ComDrive8;Comp drive8;dB;401;-20;20;0;0
287;ComLink8;Comp band link8;%;201;-100;100;0;0
288;ComDrive9;Comp drive9;dB;401;-20;20;0;0
289;ComLink9;Comp band link9;%;201;-100;100;0;0
290;ComDrive10;Comp drive10;dB;401;-20;20;0;0
291;ComLink10;Comp band link10;%;201;-100;100;0;0
292;ComDrive11;Comp drive11;dB;401;-20;20;0;0
293;ComLink11;Comp band link11;%;201;-100;100;0;0
294;ComDrive12;Comp drive12;dB;401;-20;20;0;0
295;ComLink12;Comp band link12;%;201;-100;100;0;0
296;BandControlLink;Link band controls;;2;0;1;0;0
)table";
